/*
 * Turns a text into words one byte at a time with a small state machine, TWordSplitter. Both
 * public functions run it once over the whole text, and differ only in whether an unquoted ">" is
 * cut out as a word of its own.
 */
#include "programs/ArgumentSplit.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

class TWordSplitter {
public:
    explicit TWordSplitter(bool redirections) : redirections_(redirections) {}

    std::vector<TCommandWord> Split(const std::string& text)
    {
        for (char c : text)
            Take(c);
        EndWord();
        // Moving the words out leaves the splitter spent, so each splitter serves a single Split
        // call.
        return std::move(words_);
    }

private:
    void Take(char c)
    {
        if (c == '"') {
            // A quote toggles quoting and marks a word, so a"b c"d becomes the one word ab cd.
            quoted_ = !quoted_;
            inWord_ = true;
        } else if (!quoted_ && IsBlank(c)) {
            EndWord();
        } else if (!quoted_ && redirections_ && c == '>') {
            EndWord();
            words_.push_back({">", true});
        } else {
            current_ += c;
            inWord_ = true;
        }
    }

    // A pair of quotes alone still makes a word: it is how an empty argument is written.
    void EndWord()
    {
        if (inWord_)
            words_.push_back({current_, false});
        current_.clear();
        inWord_ = false;
    }

    bool redirections_;
    bool quoted_ = false;
    bool inWord_ = false;
    std::string current_;
    std::vector<TCommandWord> words_;
};

}

std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> arguments;
    for (TCommandWord& word : TWordSplitter(false).Split(text))
        arguments.push_back(std::move(word.text));
    return arguments;
}

std::vector<TCommandWord> SplitCommandWords(const std::string& text)
{
    return TWordSplitter(true).Split(text);
}
