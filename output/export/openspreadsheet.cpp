#include "output/export/openspreadsheet.h"

#include "forms/print_form5.h"
#include "output/export/messages.h"
#include "platform/app/application.h"
#include "platform/sheet/officesuite.h"
#include "platform/sheet/spreadsheetapp.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

using veska::app::Application;
using namespace veska::sheet::automation;

namespace veska::exporting {

namespace {

// "C:\..." or "C:/...": a path a user of the original system would type;
// it names a drive, not a file of the working folder.
bool isDrivePath(const QString& path) {
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    return drive.match(path).hasMatch();
}

} // namespace

QString officeFileUrl(const QString& path) {
    QString p = path;
    if (!isDrivePath(p) && QDir::isRelativePath(p))
        p = QDir::current().absoluteFilePath(p);
    p.replace(u'\\', u'/');
    // An absolute path of this platform already starts with its slash.
    while (p.startsWith(u'/'))
        p.remove(0, 1);
    return QStringLiteral("file:///") +
           QString::fromLatin1(QUrl::toPercentEncoding(p, QByteArrayLiteral("/:")));
}

void abrir_excel(TF_Print_Form5& form, const QString& arquivo) {
    auto excel = SpreadsheetApplication::active();
    if (!excel)
        excel = SpreadsheetApplication::create();
    form.exportObjects().ExcelApp = QVariant::fromValue(excel);
    excel->Workbooks().Open(arquivo);
    excel->setVisible(true);
}

void abrir_openoffice(TF_Print_Form5& form, const QString& arquivo) {
    auto& objects = form.exportObjects();
    auto manager = OfficeServiceManager::running();
    if (!manager)
        manager = OfficeServiceManager::create();
    objects.OpenOffice = QVariant::fromValue(manager);
    auto desktop = OfficeDesktop::running();
    if (!desktop)
        desktop = manager->createInstance(QStringLiteral("com.sun.star.frame.Desktop"));
    objects.OpenDesktop = QVariant::fromValue(desktop);
    objects.DocOpenOffice = QVariant::fromValue(
        desktop->LoadComponentFromURL(officeFileUrl(arquivo), QStringLiteral("_blank"), 0, {}));
}

void abrir_planilha(TF_Print_Form5& form, const QString& arquivo) {
    try {
        abrir_excel(form, arquivo);
        return;
    } catch (...) {
        // The office suite is the second attempt.
    }
    try {
        abrir_openoffice(form, arquivo);
        return;
    } catch (...) {
        // Both failed: the warning below says so.
    }
    Application::instance().messageBox(messages::planilhaNaoAbriu(), messages::tituloAdvertencia(),
                                       {app::Ok}, app::MessageIcon::Warning);
}

} // namespace veska::exporting
