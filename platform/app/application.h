#pragma once
// The library's application object: owner of the global objects and of every
// form the library creates, the exception event, the cursor, message boxes and
// the other services a form asks of its platform.
//
// Everything that can ask a person something (message boxes, the beep, "open
// with", file choosers) goes through a replaceable handler, so a test can
// answer without a person:
//
//   auto& app = veska::app::Application::instance();
//   app.messageBoxHandler = [](const MessageRequest& r) { return MessageButton::Yes; };
//
// No exception may cross Qt's event loop: every handler of the system runs
// through guard(), which hands an escaping error to the exception event (the
// error dialog once the host has synchronised, the default error box before).
//
//   connect(button, &QPushButton::clicked, this, [this] {
//       Application::guard(this, [&] { B_VisualizaClick(); });
//   });
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <vector>

namespace veska::app {

enum class Cursor { Default, HourGlass, SqlWait };

// Button numbers as the platform's message boxes return them.
enum MessageButton {
    NoButton = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageRequest {
    QString text;
    QString caption;
    std::vector<MessageButton> buttons;
    MessageIcon icon = MessageIcon::None;
};

class Application : public QObject {
    Q_OBJECT
public:
    // The one application object of the library, created on first use.
    static Application& instance();
    static bool exists();
    // Destroys the application object and everything it still owns.
    static void destroyInstance();

    // One user at a time: a library that owns its global objects here claims
    // the application object first. A second copy of the same library, loaded
    // from another path into the process, would otherwise share the global
    // objects, the database names and the exception event of the first, and
    // lose them when the first unloads. False while another holder has it.
    //
    //   if (!Application::claim(&myState)) return;   // refuse cleanly
    //   ...
    //   Application::release(&myState);             // at unload
    static bool claim(const void* holder);
    static void release(const void* holder);
    static bool isClaimed();

    // Ownership: objects given to the application object are destroyed with
    // it, in reverse order of creation. Forms created through createForm()
    // take the main-form role when no other form holds it.
    void own(QObject* object);
    template <class T, class... Args> T* createForm(Args&&... args) {
        T* form = new T(std::forward<Args>(args)...);
        own(form);
        if (!mainForm_)
            mainForm_ = form;
        return form;
    }
    QWidget* mainForm() const { return mainForm_; }
    // The objects the application object owns, in order of creation.
    QObjectList ownedObjects() const;

    // A library has no window handle until asked.
    void createHandle() { handleAllocated_ = true; }
    bool handleAllocated() const { return handleAllocated_; }

    // The exception event. Unbound, errors go to the default error box.
    std::function<void(QObject* sender, const std::exception& error)> onException;
    void handleException(QObject* sender, std::exception_ptr error);
    void showException(const QString& message);

    // Runs a handler; an escaping error goes to handleException. Returns
    // false when the handler failed.
    template <class F> static bool guard(QObject* sender, F&& handler) {
        try {
            handler();
            return true;
        } catch (...) {
            instance().handleException(sender, std::current_exception());
            return false;
        }
    }

    void processMessages();

    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor cursor);

    int messageBox(const QString& text, const QString& caption,
                   const std::vector<MessageButton>& buttons = {Ok},
                   MessageIcon icon = MessageIcon::None);
    std::function<int(const MessageRequest&)> messageBoxHandler;

    void beep();
    std::function<void()> beepHandler;

    // The workstation's clock (a test sets its own).
    QDateTime now() const;
    std::function<QDateTime()> clockHandler;

    // The host's executable and its folder (ending with a separator). A test
    // may stand in another path.
    QString exeName() const;
    QString exeFolder() const;
    void setExeName(const QString& path) { exeName_ = path; }

private:
    Application();
    ~Application() override;

    std::vector<QPointer<QObject>> owned_;
    QPointer<QWidget> mainForm_;
    bool handleAllocated_ = false;
    Cursor cursor_ = Cursor::Default;
    QString exeName_;
};

// Sets a cursor for a scope and restores the previous one on every path.
class CursorGuard {
public:
    explicit CursorGuard(Cursor cursor) : previous_(Application::instance().cursor()) {
        Application::instance().setCursor(cursor);
    }
    ~CursorGuard() { Application::instance().setCursor(previous_); }
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    Cursor previous_;
};

// The text of any error object, for messages.
QString errorMessage(std::exception_ptr error);

} // namespace veska::app
