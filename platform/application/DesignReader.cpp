/*
 * Builds a form's components from a JSON design found by form class. The reader checks each
 * object's keys and creates each component from the class registry by class name. It then passes
 * the component's properties to ReadProperty, records its events and recurses into its components
 * and pages. The order matters: events are bound only after every component exists, and the form's
 * component fields are then checked to be all filled. References are resolved for the form and
 * then for each created component, and Loaded runs for the components in creation order before the
 * form's own.
 */
#include "application/DesignReader.h"

#include "application/ClassRegistry.h"
#include "application/TForm.h"
#include "base/Exceptions.h"
#include "system/UpperCase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>

namespace {

std::map<std::string, std::string>& DesignResources()
{
    // Keyed by form class name; registering a class again replaces its resource path.
    static std::map<std::string, std::string> resources;
    return resources;
}

// The components read the design as Qt-free values; members keep Qt's order,
// which is the order of their names.
TDesignValue DesignValueOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return TDesignValue::Number(value.toDouble());
    case QJsonValue::Bool:
        return TDesignValue::Truth(value.toBool());
    case QJsonValue::String:
        return TDesignValue::Text(value.toString().toStdString());
    case QJsonValue::Array: {
        std::vector<TDesignValue> items;
        for (const QJsonValue& item : value.toArray())
            items.push_back(DesignValueOf(item));
        return TDesignValue::List(std::move(items));
    }
    case QJsonValue::Object: {
        std::vector<TDesignValue::TMember> members;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            members.emplace_back(it.key().toStdString(), DesignValueOf(it.value()));
        return TDesignValue::Members(std::move(members));
    }
    default:
        // Null and undefined values become a default TDesignValue.
        return {};
    }
}

// Holds an event until every component exists, since handlers are looked up among the form's
// published methods only after the whole design has been read.
struct PendingBinding {
    TComponent* component;
    std::string event;
    std::string handler;
};

// One Reader serves one design; its sets of used names, filled fields and created components start
// empty for each ReadFormDesignText call.
class Reader {
public:
    explicit Reader(TForm& form) : form_(form) {}

    void Read(const QJsonObject& root);

private:
    void CheckKeys(const QJsonObject& object, const std::set<QString>& allowed, const std::string& where) const;
    void ReadProperties(TComponent& component, const QJsonObject& object);
    void CollectEvents(TComponent& component, const QJsonObject& object);
    void ReadChildren(TComponent& parent, const QJsonObject& object);
    void ReadComponentList(TControl* container, const QJsonValue& list, const TComponent& owner);
    void ReadComponent(TControl* container, const QJsonObject& object);
    TComponent& CreateComponent(TControl* container, const QJsonObject& object);
    void AssignField(TComponent& component);
    void BindEvents();
    void CheckFieldsFilled() const;
    TComponent* FindComponent(const std::string& name) const;

    TForm& form_;
    // Keyed by field name, which each component's name must match exactly.
    std::map<std::string, TPublishedField> fields_;
    std::set<std::string> filled_;
    // Holds the form's own name too, so no component may share it.
    std::set<std::string> names_;
    // Filled in the order components are created (depth first), which is the order of
    // ResolveReferences and Loaded.
    std::vector<TComponent*> created_;
    std::vector<PendingBinding> bindings_;
};

const std::set<QString> kComponentKeys = {"class", "name", "properties", "events", "components", "pages"};

void Reader::CheckKeys(const QJsonObject& object, const std::set<QString>& allowed, const std::string& where) const
{
    for (const QString& key : object.keys()) {
        if (!allowed.count(key))
            throw EDesignError("Unknown key '" + key.toStdString() + "' in " + where);
    }
}

void Reader::Read(const QJsonObject& root)
{
    // The root object is checked against the same keys as a component, so it may carry components
    // and pages.
    CheckKeys(root, kComponentKeys, "the design of " + std::string(form_.ClassName()));
    const std::string className = root.value("class").toString().toStdString();
    if (!FindClass(className))
        throw EDesignError("Unknown class '" + className + "'");
    // Only a design naming exactly the form's own class is accepted.
    if (className != form_.ClassName())
        throw EDesignError("The design of class '" + className + "' does not describe '" + form_.ClassName() + "'");
    form_.SetName(root.value("name").toString().toStdString());
    names_.insert(form_.Name());
    for (const TPublishedField& field : form_.PublishedFields())
        fields_[field.name] = field;

    ReadProperties(form_, root);
    CollectEvents(form_, root);
    ReadChildren(form_, root);
    // Binding waits until all components and their events are collected, so a failure in one
    // handler is reported only after the whole tree has been built.
    BindEvents();
    CheckFieldsFilled();
    const TComponentLookup find = [this](const std::string& name) { return FindComponent(name); };
    // References are resolved only after every name is known, so a component may refer to one that
    // appears later in the design.
    form_.ResolveReferences(find);
    for (TComponent* component : created_)
        component->ResolveReferences(find);
    // Loaded comes after every reference is resolved; TRadioGroup, for instance, clamps its
    // ItemIndex here.
    for (TComponent* component : created_)
        component->Loaded();
    form_.Loaded();
}

void Reader::ReadProperties(TComponent& component, const QJsonObject& object)
{
    const QJsonObject properties = object.value("properties").toObject();
    // Properties arrive in Qt's key order, which is by name, not design order: "ItemIndex" is read
    // before "Items", so a component may not rely on an earlier property.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        component.ReadProperty(it.key().toStdString(), DesignValueOf(it.value()));
}

void Reader::CollectEvents(TComponent& component, const QJsonObject& object)
{
    const QJsonObject events = object.value("events").toObject();
    // The event name maps to the handler's name as a string; handlers are matched later in
    // BindEvents.
    for (auto it = events.begin(); it != events.end(); ++it)
        bindings_.push_back({&component, it.key().toStdString(), it.value().toString().toStdString()});
}

void Reader::ReadChildren(TComponent& parent, const QJsonObject& object)
{
    // "components" fill container 0, and "pages" fill containers 0, 1 and so on, so both lists may
    // place children in page 0.
    if (object.contains("components"))
        ReadComponentList(parent.ChildContainer(0), object.value("components"), parent);
    const QJsonArray pages = object.value("pages").toArray();
    for (int page = 0; page < pages.size(); ++page) {
        TControl* container = parent.ChildContainer(page);
        if (!container)
            throw EDesignError("Component '" + parent.Name() + "' has no page " + std::to_string(page));
        ReadComponentList(container, pages.at(page), parent);
    }
}

void Reader::ReadComponentList(TControl* container, const QJsonValue& list, const TComponent& owner)
{
    if (!container)
        throw EDesignError("Component '" + owner.Name() + "' cannot hold components");
    for (const QJsonValue& child : list.toArray())
        ReadComponent(container, child.toObject());
}

void Reader::ReadComponent(TControl* container, const QJsonObject& object)
{
    // Children are read after their parent's properties, so they are built inside a parent already
    // configured.
    TComponent& component = CreateComponent(container, object);
    ReadProperties(component, object);
    CollectEvents(component, object);
    ReadChildren(component, object);
}

TComponent& Reader::CreateComponent(TControl* container, const QJsonObject& object)
{
    const std::string name = object.value("name").toString().toStdString();
    // The name is read before the keys are checked, so that an unknown-key error can name the
    // component.
    CheckKeys(object, kComponentKeys, "component '" + name + "'");
    const std::string className = object.value("class").toString().toStdString();
    const TClassEntry* entry = FindClass(className);
    if (!entry)
        throw EDesignError("Unknown class '" + className + "' of component '" + name + "'");
    // Names must be non-empty and unique across the whole form, including the form itself.
    if (name.empty() || !names_.insert(name).second)
        throw EDesignError("Component name '" + name + "' is missing or used twice");
    // The form adopts the component at once, before anything below can throw.
    TComponent* component = form_.Adopt(entry->create());
    // Parented at once, so that the window tree owns the widget whatever fails next.
    if (auto* control = dynamic_cast<TControl*>(component))
        control->SetParent(container);
    component->SetName(name);
    created_.push_back(component);
    // Each component must have a published form field of its own name, otherwise reading stops
    // here.
    AssignField(*component);
    return *component;
}

void Reader::AssignField(TComponent& component)
{
    const auto field = fields_.find(component.Name());
    if (field == fields_.end())
        throw EDesignError("Unknown component '" + component.Name() + "' of form '" + form_.ClassName() + "'");
    // assign reports false when the component's class does not fit the field.
    if (!field->second.assign(&component))
        throw EDesignError("Component '" + component.Name() + "' is not of its field's class");
    filled_.insert(component.Name());
}

void Reader::BindEvents()
{
    std::map<std::string, TPublishedMethod> methods;
    for (const TPublishedMethod& method : form_.PublishedMethods())
        methods[UpperCase(method.name)] = method;
    for (const PendingBinding& binding : bindings_) {
        const auto method = methods.find(UpperCase(binding.handler));
        if (method == methods.end())
            throw EDesignError("Unknown handler '" + binding.handler + "' for event '" + binding.event +
                               "' of component '" + binding.component->Name() + "'");
        TPublishedMethod named = method->second;
        named.name = binding.handler;   // errors name the handler as the design writes it
        binding.component->BindEvent(binding.event, named);
    }
}

TComponent* Reader::FindComponent(const std::string& name) const
{
    // The form is checked first, then components in creation order; names are unique, so the first
    // match is the only one.
    if (name == form_.Name())
        return &form_;
    for (TComponent* component : created_) {
        if (component->Name() == name)
            return component;
    }
    return nullptr;
}

void Reader::CheckFieldsFilled() const
{
    // The map runs by name, so the alphabetically first missing component is the one reported.
    for (const auto& [name, field] : fields_) {
        if (!filled_.count(name))
            throw EDesignError("Component '" + name + "' is missing from the design");
    }
}

}

void RegisterFormDesign(const std::string& formClass, const std::string& resourcePath)
{
    DesignResources()[formClass] = resourcePath;
}

void ReadFormDesign(TForm& form)
{
    const auto found = DesignResources().find(form.ClassName());
    if (found == DesignResources().end())
        throw EDesignError("No design registered for class '" + std::string(form.ClassName()) + "'");
    QFile file(QString::fromStdString(found->second));
    if (!file.open(QIODevice::ReadOnly))
        throw EDesignError("Cannot read the design '" + found->second + "'");
    // The whole file is read into memory and parsed in one go.
    ReadFormDesignText(form, file.readAll().toStdString());
}

void ReadFormDesignText(TForm& form, const std::string& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // A document that parses but whose top level is not an object also fails here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw EDesignError("The design of '" + std::string(form.ClassName()) + "' is not valid: " +
                           error.errorString().toStdString());
    // A fresh Reader per call, so no state carries over between designs.
    Reader(form).Read(document.object());
}
