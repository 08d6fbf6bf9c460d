/*
 * Turns automation calls into a program start: the manager makes a desktop, which checks a URL,
 * passes it to startProgram and wraps it in a document object.
 */
#include "platform/sheet/officesuite.h"

#include "platform/error.h"
#include "platform/sheet/desktop.h"

namespace veska::sheet::automation {

std::shared_ptr<OfficeDesktop> OfficeDesktop::running() {
    return runningObject<OfficeDesktop>().lock();
}

std::shared_ptr<OfficeDocument>
OfficeDesktop::LoadComponentFromURL(const QString& URL, const QString&, int, const QVariantList&) {
    if (!URL.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        throw Error(
            QStringLiteral("O pacote de escritório só abre arquivos (URL \"%1\").").arg(URL));
    if (!startProgram(QString::fromLatin1(kOfficeProgram), {URL}))
        throw Error(QStringLiteral("O pacote de escritório (%1) não pôde ser iniciado.")
                        .arg(QString::fromLatin1(kOfficeProgram)));
    // The document only remembers its URL; getting one means the start was reported as successful,
    // not that the suite has loaded the file.
    return std::make_shared<OfficeDocument>(URL);
}

std::shared_ptr<OfficeServiceManager> OfficeServiceManager::create() {
    return startRunning(new OfficeServiceManager);
}

std::shared_ptr<OfficeServiceManager> OfficeServiceManager::running() {
    return runningObject<OfficeServiceManager>().lock();
}

std::shared_ptr<OfficeDesktop> OfficeServiceManager::createInstance(const QString& serviceName) {
    if (serviceName != QLatin1String("com.sun.star.frame.Desktop"))
        throw Error(QStringLiteral("Serviço \"%1\" não disponível.").arg(serviceName));
    // Every call makes a new desktop, which replaces the earlier one in running() even if that one
    // is still held.
    return startRunning(new OfficeDesktop);
}

} // namespace veska::sheet::automation
