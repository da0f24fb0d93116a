#include "programs/OutputTail.h"

#include <string_view>

// The held text may grow to twice the kept size before its front is dropped,
// so that a long output is not moved for every piece that arrives.
void TOutputTail::Append(const char* data, std::size_t size)
{
    const std::size_t from = held_.size();
    held_.append(data, size);
    for (std::size_t at = from; at < held_.size(); ++at)
        Read(held_[at], heldFrom_ + at);
    if (held_.size() > 2 * keep_)
        DropFront();
}

void TOutputTail::Read(char byte, std::size_t at)
{
    switch (reader_.Read(byte)) {
    case TLineEndReader::TByte::Text:
        if (!lineHasText_ && !IsBlank(byte)) {
            lineHasText_ = true;
            settled_.reset();
        }
        break;
    case TLineEndReader::TByte::LineEnd:
        if (lineHasText_)
            lastTextEnd_ = at;
        lineHasText_ = false;
        break;
    case TLineEndReader::TByte::EndContinued: break;
    }
}

// Empty lines after the last non-empty one may go on past the held text; what
// is kept of that line is settled before its bytes are dropped.
void TOutputTail::DropFront()
{
    if (!lineHasText_ && lastTextEnd_ && !settled_)
        settled_ = KeptUpTo(*lastTextEnd_);
    const std::size_t drop = held_.size() - keep_;
    droppedLines_ += CountLineEnds(std::string_view(held_.data(), drop), beforeHeld_);
    beforeHeld_ = held_[drop - 1];
    held_.erase(0, drop);
    heldFrom_ += drop;
}

TOutputTail::TKept TOutputTail::KeptUpTo(std::size_t end) const
{
    const std::string_view upToEnd(held_.data(), end - heldFrom_);
    std::size_t start = end > keep_ ? end - keep_ - heldFrom_ : 0;
    if (heldFrom_ + start > 0) {
        const std::size_t lineStart = NextLineStart(upToEnd, start, beforeHeld_);
        if (lineStart != std::string_view::npos)
            start = lineStart;
    }
    const std::size_t linesBefore = droppedLines_ + CountLineEnds(upToEnd.substr(0, start), beforeHeld_);
    return {std::string(upToEnd.substr(start)), linesBefore};
}

TOutputTail::TKept TOutputTail::Kept() const
{
    if (lineHasText_)
        return KeptUpTo(heldFrom_ + held_.size());
    if (settled_)
        return *settled_;
    if (lastTextEnd_)
        return KeptUpTo(*lastTextEnd_);
    return {};
}

std::string TOutputTail::Text() const
{
    return Kept().text;
}

std::size_t TOutputTail::LinesLeftOut() const
{
    return Kept().linesLeftOut;
}
