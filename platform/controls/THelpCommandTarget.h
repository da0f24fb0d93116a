#ifndef QUORIX_PLATFORM_CONTROLS_THELPCOMMANDTARGET_H
#define QUORIX_PLATFORM_CONTROLS_THELPCOMMANDTARGET_H

// What a button bound to the help command asks of the window that holds it:
// to show its help. The button finds it among its parents; the form is one.
class THelpCommandTarget {
public:
    virtual void HelpCommand() = 0;

protected:
    ~THelpCommandTarget() = default;
};

#endif
