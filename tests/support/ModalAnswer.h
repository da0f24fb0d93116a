#ifndef QUORIX_TESTS_MODALANSWER_H
#define QUORIX_TESTS_MODALANSWER_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Answers modal widgets (message boxes, file dialogs) from a timer while a
// test drives code that shows them. Each modal widget that appears is
// recorded and handed to the action once.
class ModalAnswer : public QObject {
public:
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalAnswer(Action action);
    ~ModalAnswer() override;

    int Count() const { return titles_.size(); }
    const QStringList& Titles() const { return titles_; }
    const QStringList& Texts() const { return texts_; }
    // What a message box shows below its text (its informative text).
    const QStringList& Details() const { return details_; }

    // Ready-made actions.
    static Action PressButton(const QString& caption);   // caption as shown, "&" included
    static Action Accept();
    static Action Reject();
    static Action ChooseFile(const QString& path);       // file dialogs: type the name, accept
    static Action Record(std::function<void(QWidget*)> inspect, Action then);

private:
    void Poll();

    Action action_;
    QTimer timer_;
    QPointer<QWidget> lastHandled_;   // a new modal may be built where a finished one was
    QStringList titles_;
    QStringList texts_;
    QStringList details_;
};

#endif
