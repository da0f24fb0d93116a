#include "dialogs/TOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace {

constexpr const char* kExecutablePattern = "*.exe";

// Shows folders and the files the user may execute.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    explicit ExecutableFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || info.isExecutable();
    }
};

// Judges the name as the user typed it, before the dialog reads it as its
// list syntax ("a" "b" for several files). A name with "*" or "?" is a
// filter: the list then shows the matching files and the dialog stays open,
// while the filter list keeps its choice. In a save dialog, a name with a
// double quote is taken as typed, so that the caller sees it and can refuse
// it, rather than a file that the dialog picked out of it.
class TypedNameDialog : public QFileDialog {
public:
    explicit TypedNameDialog(QWidget* parent) : QFileDialog(parent) {}

    // The name when it was taken as typed; empty otherwise.
    const QString& TakenAsTyped() const { return takenAsTyped_; }

    void accept() override
    {
        const QString typed = TypedText();
        if (typed.contains(QLatin1Char('*')) || typed.contains(QLatin1Char('?'))) {
            ShowMatching(typed);
            return;
        }
        if (acceptMode() == AcceptSave && typed.contains(QLatin1Char('"'))) {
            takenAsTyped_ = directory().absoluteFilePath(typed);
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QString TypedText() const { return NameEdit() ? NameEdit()->text() : QString(); }

    // A folder in front of the pattern is opened first.
    void ShowMatching(const QString& typed)
    {
        const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            setDirectory(directory().absoluteFilePath(typed.left(slash + 1)));
        const QString pattern = typed.mid(slash + 1);
        if (auto* files = findChild<QFileSystemModel*>())
            files->setNameFilters({pattern});
        if (NameEdit())
            NameEdit()->setText(pattern);
    }

    QString takenAsTyped_;
};

struct FilterLine {
    QString description;
    QString pattern;
};

QList<FilterLine> ParseFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QList<FilterLine> lines;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        lines.append({parts[i], parts[i + 1]});
    return lines;
}

void SetMode(QFileDialog& dialog, bool forSaving)
{
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
}

QString NameFilter(const FilterLine& line)
{
    const QString pattern = line.pattern == kExecutablePattern ? QStringLiteral("*") : line.pattern;
    return line.description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

}

std::uint32_t TOpenDialog::RunModal()
{
    TypedNameDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromStdString(Title));
    dialog.resize(Width, Height);
    SetMode(dialog, ForSaving());

    const QList<FilterLine> lines = ParseFilter(Filter);
    QStringList nameFilters;
    for (const FilterLine& line : lines)
        nameFilters << NameFilter(line);
    dialog.setNameFilters(nameFilters);
    const int index = FilterIndex - 1;
    if (index >= 0 && index < lines.size()) {
        dialog.selectNameFilter(nameFilters[index]);
        if (lines[index].pattern == kExecutablePattern)
            dialog.setProxyModel(new ExecutableFilter(&dialog));   // the dialog owns its proxy
    }
    if (!FileName.empty())
        dialog.selectFile(QString::fromStdString(FileName));

    if (dialog.exec() != QDialog::Accepted)
        return mrCancel;
    if (!dialog.TakenAsTyped().isEmpty()) {
        FileName = dialog.TakenAsTyped().toStdString();
        return mrOK;
    }
    if (dialog.selectedFiles().isEmpty())
        return mrCancel;
    FileName = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath().toStdString();
    return mrOK;
}

void TOpenDialog::ReadProperty(const std::string& property, const TDesignValue& value)
{
    if (property == "Filter")
        Filter = value.ToString();
    else
        TComponent::ReadProperty(property, value);
}
