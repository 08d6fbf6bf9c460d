// veska-host: plays the ERP application for the cash-flow report library.
// It opens the ERP database, writes its session rows, loads
// libfluxocaixa.so and opens the report from its menu. With --report it
// renders the report without a window instead (batch mode).
#include "batch.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "platform/error.h"
#include "session/installationsettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
    // Batch mode needs no display: the report form runs offscreen.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--report") == 0 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veska-host"));
    QLocale::setDefault(QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in for the VESKA ERP: opens the ERP database and the cash-flow report library."));
    parser.addHelpOption();
    const QString defaultDb = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../demo/veska-demo.db"));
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
    parser.addOptions({db, language, company, user, modeless, openNow});
    const auto value = [](const char* name, const char* help, const char* valueName) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                  QString::fromLatin1(valueName));
    };
    const auto flag = [](const char* name, const char* help) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help));
    };
    parser.addOptions({
        value("report", "Batch: render the report without a window: synthetic or analytic.",
              "KIND"),
        value("from", "Batch: first day of the period (dd/mm/yyyy; default today).", "DATE"),
        value("to", "Batch: last day of the period (default today + 30).", "DATE"),
        value("base-date", "Batch: base date (default today).", "DATE"),
        value("companies", "Batch: company codes, comma-separated (default all).", "LIST"),
        value("local-company", "Batch: local company code, 0 for all (default the current one).",
              "N"),
        value("opening-balance", "Batch: opening balance (default computed at the base date).",
              "X"),
        flag("receivables", "Batch, analytic: receipts (with --payables: both; default both)."),
        flag("payables", "Batch, analytic: payments."),
        flag("supply-forecast", "Batch: include supply purchase forecasts."),
        flag("cattle-forecast", "Batch: include cattle purchase forecasts."),
        value("pdf", "Batch: write the report to this PDF file.", "FILE"),
        value("csv", "Batch: write the report query's rows to this CSV file.", "FILE"),
    });
    parser.process(app);

    auto fail = [](const QString& message) {
        std::fprintf(stderr, "veska-host: %s\n", qPrintable(message));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("VESKA ERP"), message);
        return 1;
    };
    bool okLanguage = false, okCompany = false;
    veska::host::HostOptions options;
    // The installation's settings (environment or settings file) give the
    // server, the login and its password; the command line may name another
    // database or login, never a password.
    veska::session::InstallationSettings settings;
    try {
        settings = veska::session::InstallationSettings::load();
    } catch (const veska::Error& e) {
        return fail(e.message());
    }
    options.databasePath = parser.isSet(db)                 ? parser.value(db)
                           : !settings.serverName.isEmpty() ? settings.serverName
                                                            : QDir::cleanPath(defaultDb);
    if (veska::host::isServerAddress(options.databasePath)) {
        const QUrl url(options.databasePath);
        if (!url.isValid() || url.host().isEmpty() || url.path().size() < 2)
            return fail(QStringLiteral("--db: endereço inválido; use "
                                       "postgresql://usuário@servidor:porta/banco."));
        if (!url.password().isEmpty())
            return fail(QStringLiteral("--db: a senha não vai no endereço; use a variável "
                                       "VESKA_PASSWORD ou o arquivo de configuração."));
    }
    options.user = parser.isSet(user) ? parser.value(user)
                   : !QUrl(options.databasePath).userName().isEmpty() &&
                           veska::host::isServerAddress(options.databasePath)
                       ? QUrl(options.databasePath).userName().toUpper()
                   : !settings.userName.isEmpty() ? settings.userName
                                                  : QStringLiteral("VESKA");
    options.password = settings.password;
    options.language = parser.value(language).toInt(&okLanguage);
    options.company = parser.value(company).toInt(&okCompany);
    if (!okLanguage || options.language < 1 || options.language > 3)
        return fail(QStringLiteral("--language deve ser 1, 2 ou 3."));
    if (!okCompany || options.company < 1)
        return fail(QStringLiteral("--company deve ser o código de uma empresa."));

    if (parser.isSet(QStringLiteral("report"))) {
        QString error;
        std::optional<veska::host::BatchOptions> batch =
            veska::host::readBatchOptions(parser, &error);
        if (!batch) {
            std::fprintf(stderr, "veska-host: %s\n", qPrintable(error));
            return 2;
        }
        batch->databasePath = options.databasePath;
        batch->password = options.password;
        batch->user = options.user;
        batch->company = options.company;
        batch->language = options.language;
        return veska::host::runBatch(*batch);
    }

    veska::host::HostSession session(options);
    try {
        session.open();
    } catch (const veska::Error& e) {
        return fail(e.message());
    }
    veska::host::HostWindow window(session, !parser.isSet(modeless));
    window.show();
    if (parser.isSet(openNow))
        QMetaObject::invokeMethod(
            &window, [&] { session.openReport(!parser.isSet(modeless)); }, Qt::QueuedConnection);
    const int rc = app.exec();
    session.close();
    return rc;
}
