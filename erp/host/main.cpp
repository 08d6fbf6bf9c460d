// veska-host: plays the ERP application for the cash-flow report library.
// It opens the ERP database, writes its session rows, loads
// libfluxocaixa.so and opens the report from its menu.
#include "hostsession.h"
#include "hostwindow.h"
#include "platform/error.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veska-host"));
    QLocale::setDefault(QLocale::system());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in for the VESKA ERP: opens the ERP database and the cash-flow report library."));
    parser.addHelpOption();
    const QString defaultDb = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("../demo/veska-demo.db"));
    QCommandLineOption db(QStringLiteral("db"), QStringLiteral("ERP database (SQLite file)."),
                          QStringLiteral("FILE"), QDir::cleanPath(defaultDb));
    QCommandLineOption language(QStringLiteral("language"),
                                QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Current company code."),
                               QStringLiteral("N"), QStringLiteral("1"));
    QCommandLineOption user(QStringLiteral("user"), QStringLiteral("ERP login."),
                            QStringLiteral("NAME"), QStringLiteral("VESKA"));
    QCommandLineOption modeless(QStringLiteral("modeless"),
                                QStringLiteral("Open report windows without waiting for them."));
    QCommandLineOption openNow(QStringLiteral("open-report"),
                               QStringLiteral("Open the report window at start."));
    parser.addOptions({db, language, company, user, modeless, openNow});
    parser.process(app);

    auto fail = [](const QString& message) {
        std::fprintf(stderr, "veska-host: %s\n", qPrintable(message));
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("VESKA ERP"), message);
        return 1;
    };
    bool okLanguage = false, okCompany = false;
    veska::host::HostOptions options;
    options.databasePath = parser.value(db);
    options.language = parser.value(language).toInt(&okLanguage);
    options.company = parser.value(company).toInt(&okCompany);
    options.user = parser.value(user);
    if (!okLanguage || options.language < 1 || options.language > 3)
        return fail(QStringLiteral("--language deve ser 1, 2 ou 3."));
    if (!okCompany || options.company < 1)
        return fail(QStringLiteral("--company deve ser o código de uma empresa."));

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
