/*
 * Keeps the one application object and the services that forms reach through it. Errors caught by
 * guard() arrive in handleException, which passes them to the bound exception event or, without
 * one, to showException and so to messageBox. Message boxes, the beep and the clock each ask their
 * replaceable handler first and fall back to Qt. The instance pointer and the claim live in
 * function statics outside the object, so a claim neither creates the object nor ends with it.
 */
#include "application.h"

#include "platform/error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <iterator>

namespace veska::app {

namespace {

Application*& instancePointer() {
    static Application* app = nullptr;
    return app;
}

// Qt's button and icon for each of the platform's, in the order of their numbers.
constexpr QMessageBox::StandardButton kStandardButtons[] = {
    QMessageBox::NoButton, QMessageBox::Ok,     QMessageBox::Cancel, QMessageBox::Abort,
    QMessageBox::Retry,    QMessageBox::Ignore, QMessageBox::Yes,    QMessageBox::No,
};
// Checks the length only (No is 7, so eight entries); the order must be kept by hand, since the
// button's number is the index.
static_assert(std::size(kStandardButtons) == No + 1, "one Qt button for every MessageButton");
constexpr QMessageBox::Icon kIcons[] = {
    QMessageBox::NoIcon,   QMessageBox::Information, QMessageBox::Warning,
    QMessageBox::Critical, QMessageBox::Question,
};
static_assert(std::size(kIcons) == int(MessageIcon::Question) + 1,
              "one Qt icon for every MessageIcon");

QMessageBox::StandardButton standardButton(MessageButton b) {
    return b >= 0 && b < int(std::size(kStandardButtons)) ? kStandardButtons[b]
                                                          : QMessageBox::NoButton;
}

int defaultMessageBox(const MessageRequest& r) {
    QMessageBox box;
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    box.setIcon(kIcons[int(r.icon)]);
    QMessageBox::StandardButtons buttons;
    for (MessageButton b : r.buttons)
        buttons |= standardButton(b);
    box.setStandardButtons(buttons);
    const int chosen = box.exec();
    // Qt answers with its own button value, so the request's buttons are searched for the one that
    // maps to it. When none matches, the last button counts as the answer, or Ok for a request
    // without buttons.
    for (MessageButton b : r.buttons)
        if (chosen == standardButton(b))
            return b;
    return r.buttons.empty() ? Ok : r.buttons.back();
}

} // namespace

// Rethrows the error to sort it by type, so the pointer must not be null. veska::Error has to be
// caught before std::exception, its base, or its own message would not be used.
QString errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const veska::Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

Application& Application::instance() {
    if (!instancePointer())
        instancePointer() = new Application;
    return *instancePointer();
}

bool Application::exists() {
    return instancePointer() != nullptr;
}

void Application::destroyInstance() {
    // The pointer is cleared only after the delete, so an owned object that calls instance() from
    // its destructor does not create a second application object. A later instance() starts
    // afresh, with no handlers bound.
    delete instancePointer();
    instancePointer() = nullptr;
}

namespace {
const void*& claimant() {
    static const void* holder = nullptr;
    return holder;
}
} // namespace

bool Application::claim(const void* holder) {
    // The present holder may claim again and gets true; claims are not counted, so a single
    // release frees it.
    if (claimant() && claimant() != holder)
        return false;
    claimant() = holder;
    return true;
}

void Application::release(const void* holder) {
    // A release by anyone but the holder changes nothing.
    if (claimant() == holder)
        claimant() = nullptr;
}

bool Application::isClaimed() {
    return claimant() != nullptr;
}

Application::Application() {
    setObjectName(QStringLiteral("Application"));
}

Application::~Application() {
    // Forms go before the objects created earlier, as the platform does.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        delete it->data();
}

void Application::own(QObject* object) {
    owned_.emplace_back(object);
    // Dropped from the list when someone else destroys it first.
    connect(object, &QObject::destroyed, this, [this, object] {
        owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                    [object](const QPointer<QObject>& p) {
                                        // Qt clears its QPointers before it emits destroyed, so
                                        // the dying object's entry is normally found as null; the
                                        // address is only compared, never followed.
                                        return p.isNull() || p.data() == object;
                                    }),
                     owned_.end());
    });
}

// A snapshot of plain pointers: later changes to the ownership list do not alter it, and it does
// not notice when an object dies.
QObjectList Application::ownedObjects() const {
    QObjectList list;
    for (const auto& p : owned_)
        if (p)
            list << p.data();
    return list;
}

void Application::handleException(QObject* sender, std::exception_ptr error) {
    if (!onException) {
        showException(errorMessage(error));
        return;
    }
    try {
        // Two levels are needed because an exception thrown inside a catch block is not caught by
        // its sibling blocks: the inner try sorts the error by type, the outer one catches what
        // onException itself throws.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            onException(sender, e);
        } catch (...) {
            // The event takes a std::exception, so anything else thrown is wrapped in an Error
            // with the generic text.
            onException(sender, veska::Error(errorMessage(std::current_exception())));
        }
    } catch (...) {
        // The handler itself failed (for example the database that translates
        // messages is gone): the default error box shows both texts, and the
        // host goes on.
        showException(errorMessage(error) + QStringLiteral("\n\n") +
                      errorMessage(std::current_exception()));
    }
}

void Application::showException(const QString& message) {
    messageBox(message, QCoreApplication::applicationName(), {Ok}, MessageIcon::Error);
}

// Handlers of the pending events run inside this call, so the caller's state may have changed when
// it returns.
void Application::processMessages() {
    QCoreApplication::processEvents();
}

void Application::setCursor(Cursor cursor) {
    if (cursor == cursor_)
        return;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Qt stacks override cursors; the old one is taken off before a new one is set, so this
        // object has at most one there. From HourGlass to SqlWait, one is removed and one added.
        if (cursor_ != Cursor::Default)
            QGuiApplication::restoreOverrideCursor();
        if (cursor != Cursor::Default)
            QGuiApplication::setOverrideCursor(cursor == Cursor::HourGlass ? Qt::WaitCursor
                                                                           : Qt::BusyCursor);
    }
    // Recorded even without a QApplication, so cursor() and CursorGuard work there too.
    cursor_ = cursor;
}

int Application::messageBox(const QString& text, const QString& caption,
                            const std::vector<MessageButton>& buttons, MessageIcon icon) {
    const MessageRequest request{text, caption, buttons, icon};
    // The handler's number is returned as it is, without a check that the request offered that
    // button.
    return messageBoxHandler ? messageBoxHandler(request) : defaultMessageBox(request);
}

void Application::beep() {
    if (beepHandler)
        beepHandler();
    else
        QApplication::beep();
}

QDateTime Application::now() const {
    return clockHandler ? clockHandler() : QDateTime::currentDateTime();
}

QString Application::exeName() const {
    return exeName_.isEmpty() ? QCoreApplication::applicationFilePath() : exeName_;
}

QString Application::exeFolder() const {
    QString folder = QFileInfo(exeName()).absolutePath();
    // absolutePath() ends with a slash only for the root: "/opt/host/app" gives "/opt/host" and
    // gains one, "/app" gives "/" and stays.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace veska::app
