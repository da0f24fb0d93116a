#ifndef QUORIX_PLATFORM_BASE_DESIGNVALUE_H
#define QUORIX_PLATFORM_BASE_DESIGNVALUE_H

#include <string>
#include <utility>
#include <vector>

// One value of the stored window design, as a component reads it: a number,
// a truth value, a text, a list of values, or named values (members, in the
// order of their names). A missing value and a null are none of these. Asked
// for a kind that it is not, a value gives that kind's empty value (0, false,
// an empty text, no items, no members), so that a component checks the kind
// only where it must.
class TDesignValue {
public:
    using TMember = std::pair<std::string, TDesignValue>;

    TDesignValue() = default;   // no value
    static TDesignValue Number(double number);
    static TDesignValue Truth(bool truth);
    static TDesignValue Text(std::string text);
    static TDesignValue List(std::vector<TDesignValue> items);
    static TDesignValue Members(std::vector<TMember> members);

    bool IsNumber() const { return kind_ == TKind::Number; }
    bool IsBool() const { return kind_ == TKind::Truth; }

    double ToDouble() const { return IsNumber() ? number_ : 0.0; }
    // The number when it is a whole number within the range of int; otherwise the default.
    int ToInt(int defaultValue = 0) const;
    bool ToBool() const { return IsBool() && truth_; }
    // The text; empty for a value of another kind.
    const std::string& ToString() const { return text_; }
    const std::vector<TDesignValue>& Items() const { return items_; }
    const std::vector<TMember>& MemberList() const { return members_; }
    // The member of that name; no value when there is none.
    const TDesignValue& Member(const std::string& name) const;

private:
    enum class TKind { None, Number, Truth, Text, List, Members };

    TKind kind_ = TKind::None;
    double number_ = 0.0;
    bool truth_ = false;
    std::string text_;
    std::vector<TDesignValue> items_;
    std::vector<TMember> members_;
};

#endif
