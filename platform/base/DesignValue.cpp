/*
 * Each named constructor starts from an empty value, sets its kind and fills only the field that
 * kind reads. The other fields keep the defaults that the accessors give for a value of another
 * kind.
 */
#include "base/DesignValue.h"

#include <climits>
#include <cmath>

TDesignValue TDesignValue::Number(double number)
{
    TDesignValue value;
    value.kind_ = TKind::Number;
    value.number_ = number;
    return value;
}

TDesignValue TDesignValue::Truth(bool truth)
{
    TDesignValue value;
    value.kind_ = TKind::Truth;
    value.truth_ = truth;
    return value;
}

TDesignValue TDesignValue::Text(std::string text)
{
    TDesignValue value;
    value.kind_ = TKind::Text;
    value.text_ = std::move(text);
    return value;
}

TDesignValue TDesignValue::List(std::vector<TDesignValue> items)
{
    TDesignValue value;
    value.kind_ = TKind::List;
    value.items_ = std::move(items);
    return value;
}

TDesignValue TDesignValue::Members(std::vector<TMember> members)
{
    TDesignValue value;
    value.kind_ = TKind::Members;
    value.members_ = std::move(members);
    return value;
}

int TDesignValue::ToInt(int defaultValue) const
{
    // 2.0 gives 2, while 2.5, 3e9 and NaN give the default, because NaN's truncation never equals
    // NaN.
    if (!IsNumber() || std::trunc(number_) != number_ || number_ < INT_MIN || number_ > INT_MAX)
        return defaultValue;
    return static_cast<int>(number_);
}

const TDesignValue& TDesignValue::Member(const std::string& name) const
{
    // A static none lets a missing name return a reference that outlives the call; with duplicate
    // names, the first one wins.
    static const TDesignValue none;
    for (const TMember& member : members_) {
        if (member.first == name)
            return member.second;
    }
    return none;
}
