#include "programs/OutputTail.h"

#include <algorithm>

// The held text may grow to twice the kept size before its front is dropped,
// so that a long output is not moved for every piece that arrives.
void TOutputTail::Append(const char* data, std::size_t size)
{
    held_.append(data, size);
    if (held_.size() <= 2 * keep_)
        return;
    const std::size_t drop = held_.size() - keep_;
    droppedLines_ += static_cast<std::size_t>(std::count(held_.begin(), held_.begin() + drop, '\n'));
    droppedAtLineEnd_ = held_[drop - 1] == '\n';
    dropped_ = true;
    held_.erase(0, drop);
}

TOutputTail::TCut TOutputTail::Cut() const
{
    const std::size_t first = held_.size() > keep_ ? held_.size() - keep_ : 0;
    if (!dropped_ && first == 0)
        return {0, 0};
    const std::size_t linesBefore =
        droppedLines_ + static_cast<std::size_t>(std::count(held_.begin(), held_.begin() + first, '\n'));
    const bool atLineStart = first > 0 ? held_[first - 1] == '\n' : droppedAtLineEnd_;
    const std::size_t lineEnd = atLineStart ? std::string::npos : held_.find('\n', first);
    if (lineEnd == std::string::npos)
        return {first, linesBefore};
    return {lineEnd + 1, linesBefore + 1};
}

std::string TOutputTail::Text() const
{
    return held_.substr(Cut().start);
}

std::size_t TOutputTail::LinesLeftOut() const
{
    return Cut().linesLeftOut;
}
