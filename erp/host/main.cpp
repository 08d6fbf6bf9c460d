// veska-host: plays the ERP application for the cash-flow report library.
// It opens the ERP database, writes its session rows, loads
// libfluxocaixa.so and opens the report from its menu. With --report it
// renders the report without a window instead (batch mode).
#include "batch.h"
#include "batchmessages.h"
#include "commandline.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "session/installationsettings.h"
#include "stagedoutputs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

namespace {

// Batch runs print nothing but their own messages; Qt's remarks about the
// platform are not for their users.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Fatal messages still reach stderr, since the process ends with them.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "veska-host: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

// Checks the line and picks the platform before QApplication exists, because Qt reads
// QT_QPA_PLATFORM while the application is built. Returns 2 for a refused option, address or batch
// request, 1 when the display, the settings or the database fail, and otherwise the status of
// runBatch() or of the event loop.
int main(int argc, char** argv) {
    QCommandLineOption db(QStringLiteral("db"),
                          QStringLiteral("ERP database: a SQLite file or "
                                         "postgresql://user@server:port/database (the password "
                                         "comes from VESKA_PASSWORD or the settings file). "
                                         "Default: the installation's ServerName, else the demo."),
                          QStringLiteral("FILE|URL"));
    QCommandLineOption language(QStringLiteral("language"),
                                QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Current company code."),
                               QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption user(
        QStringLiteral("user"),
        QStringLiteral("ERP login (default: the address's user, the installation's UserName, "
                       "else VESKA)."),
        QStringLiteral("NAME"));
    QCommandLineOption modeless(QStringLiteral("modeless"),
                                QStringLiteral("Open report windows without waiting for them."));
    QCommandLineOption openNow(QStringLiteral("open-report"),
                               QStringLiteral("Open the report window at start."));
    // One list serves both checkCommandLine() and the parser below, so an option added here is
    // known to both.
    const QList<QCommandLineOption> hostOptions =
        QList<QCommandLineOption>{db, language, company, user, modeless, openNow} +
        veska::host::batchOptions();

    // Collected by hand because QCoreApplication::arguments() needs an application object, which
    // comes later.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Help and version win wherever they stand and need no display: they
    // run on the offscreen platform, as the batch mode does. Any other
    // mistake of the line is refused in the session's language before
    // anything runs. Without a display the window cannot open.
    const bool noWindow =
        veska::host::asksForHelp(arguments) || veska::host::asksForVersion(arguments);
    if (!noWindow) {
        if (const std::optional<QString> wrong = veska::host::checkCommandLine(
                arguments, hostOptions, veska::host::languageOfLine(arguments))) {
            std::fprintf(stderr, "veska-host: %s\n", qPrintable(*wrong));
            return 2;
        }
    }
    bool batch = false;
    // Matches "--report" alone and "--report=x", but not a longer name such as "--reports". The
    // parser cannot answer yet: it is filled only after QApplication is built.
    for (const QString& a : arguments.mid(1))
        batch = batch || a == QLatin1String("--report") || a.startsWith(QLatin1String("--report="));
    // Has to come before QApplication and any other thread: the signals are blocked in this thread
    // and inherited by those started later, which leaves them to the watcher alone.
    if (batch)
        veska::host::interceptTerminationSignals();
    // A platform the user has set in the environment is kept, even for a batch run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (batch || noWindow) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
                   qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            std::fprintf(stderr, "veska-host: no display to open the window on (DISPLAY is not "
                                 "set); --report renders a report without one, --help lists "
                                 "the options\n");
            return 1;
        }
    }
    // Installed ahead of QApplication so that what Qt says while loading its platform is silenced
    // too.
    if (batch || noWindow)
        qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veska-host"));
    QApplication::setApplicationVersion(QStringLiteral(VESKA_VERSION));
    QLocale::setDefault(QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in for the VESKA ERP: opens the ERP database and the cash-flow report library."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(hostOptions);
    // Relative to the executable, not to the working directory; applicationDirPath() needs the
    // application object built above.
    const QString defaultDb = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../demo/veska-demo.db"));
    // The result of parse() is ignored, so a mistake elsewhere in the line does not withhold the
    // help. showHelp() and showVersion() end the process themselves, and help wins when both are
    // asked for.
    if (veska::host::asksForHelp(arguments)) {
        parser.parse(arguments);
        parser.showHelp(0);
    }
    if (veska::host::asksForVersion(arguments)) {
        parser.parse(arguments);
        parser.showVersion();
    }
    // Unlike process(), parse() returns on an error instead of exiting, which keeps the exit
    // status 2 in this function's hands.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "veska-host: %s\n", qPrintable(parser.errorText()));
        return 2;
    }

    bool okLanguage = false;
    const int sessionLanguage = parser.value(language).toInt(&okLanguage);
    const veska::i18n::Language messageLanguage = veska::i18n::languageOf(sessionLanguage);
    // Returns the status it was given, so that a caller can report and leave in one statement. The
    // detail's line breaks become spaces to keep it on a single stderr line.
    auto fail = [batch, messageLanguage](const QString& message, int status = 1,
                                         const QString& detail = {}) {
        std::fprintf(stderr, "veska-host: %s\n", qPrintable(message));
        if (!detail.isEmpty())
            std::fprintf(stderr, "veska-host: %s: %s\n",
                         qPrintable(veska::i18n::technicalDetailLabel(messageLanguage)),
                         qPrintable(QString(detail).replace(u'\n', u' ')));
        // On the offscreen platform nobody could press OK, and exec() would wait without end.
        if (!batch && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("VESKA ERP"), message,
                            QMessageBox::Ok);
            box.setDetailedText(detail);
            box.exec();
        }
        return status;
    };
    using veska::host::Message;
    using veska::host::say;
    bool okCompany = false;
    veska::host::HostOptions options;
    options.company = parser.value(company).toInt(&okCompany);
    // "abc" fails the conversion and "4" the range. The refusal is in Portuguese because no valid
    // session language is known at this point.
    if (!okLanguage || sessionLanguage < 1 || sessionLanguage > 3)
        return fail(say(veska::i18n::Language::Portuguese, Message::BadLanguage), 2);
    options.language = messageLanguage;
    if (!okCompany || options.company < 1)
        return fail(say(messageLanguage, Message::BadCompany), 2);
    // The installation's settings (environment or settings file) give the
    // server, the login and its password; the command line may name another
    // database or login, never a password.
    veska::session::InstallationSettings settings;
    try {
        settings = veska::session::InstallationSettings::load();
    } catch (const veska::Error& e) {
        return fail(e.message());
    }
    // The first source present wins: --db, then the installation's server, then the demo.
    // cleanPath() folds the step up, so /opt/v/bin/../demo/veska-demo.db becomes
    // /opt/v/demo/veska-demo.db.
    options.databasePath = parser.isSet(db)                 ? parser.value(db)
                           : !settings.serverName.isEmpty() ? settings.serverName
                                                            : QDir::cleanPath(defaultDb);
    if (veska::host::isServerAddress(options.databasePath)) {
        const QUrl url(options.databasePath);
        // The path includes its leading slash: "/" has size 1 and names no database, while "/erp"
        // has size 4 and passes.
        if (!url.isValid() || url.host().isEmpty() || url.path().size() < 2)
            return fail(say(messageLanguage, Message::BadAddress), 2);
        // Applies to an address from the settings as well as to one given with --db.
        if (!url.password().isEmpty())
            return fail(say(messageLanguage, Message::PasswordInAddress), 2);
    }
    options.user = parser.isSet(user) ? parser.value(user)
                   : !QUrl(options.databasePath).userName().isEmpty() &&
                           veska::host::isServerAddress(options.databasePath)
                       ? QUrl(options.databasePath).userName().toUpper()
                   : !settings.userName.isEmpty() ? settings.userName
                                                  : QStringLiteral("VESKA");
    options.password = settings.password;
    options.connectTimeout = settings.connectTimeout;

    if (batch) {
        QString error;
        std::optional<veska::host::BatchOptions> run =
            veska::host::readBatchOptions(parser, options.language, QDate::currentDate(), &error);
        // An empty result means the batch options were refused, with the reason in error.
        if (!run)
            return fail(error, 2);
        // readBatchOptions() was given only the language of the session's values; the database,
        // login, company and limits settled above are copied in here. This branch returns before
        // main() makes a HostSession or a window.
        run->databasePath = options.databasePath;
        run->password = options.password;
        run->user = options.user;
        run->company = options.company;
        run->connectTimeout = settings.connectTimeout;
        run->runTimeout = settings.runTimeout;
        run->snapshotStore = settings.snapshotStore;
        run->snapshotDays = settings.snapshotDays;
        return veska::host::runBatch(*run);
    }

    // Declared before the window, so it is destroyed after it; the window keeps a reference to it.
    veska::host::HostSession session(options);
    try {
        session.open();
    } catch (const veska::Error& e) {
        // A failure of the database in the table's words, the engine's own
        // as the detail.
        const veska::host::ErrorReport report = veska::host::reportOf(e, messageLanguage);
        // Status 1, not 2: the line was valid, but the session could not be opened.
        return fail(report.message, 1, report.detail);
    }
    veska::host::HostWindow window(session, !parser.isSet(modeless));
    window.show();
    // Queued, so the report opens from inside exec(), after show() has returned; a direct call
    // could hold main() here until a modal report closed. The captured locals live until main()
    // returns, past the end of the loop.
    if (parser.isSet(openNow))
        QMetaObject::invokeMethod(
            &window, [&] { session.openReport(!parser.isSet(modeless)); }, Qt::QueuedConnection);
    const int rc = app.exec();
    // Closed after the loop has ended, when no menu or button click can still reach the session.
    session.close();
    return rc;
}
