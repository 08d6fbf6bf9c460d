#include "platform/sheet/officesuite.h"

#include "platform/error.h"
#include "platform/sheet/desktop.h"

namespace veska::sheet::automation {

namespace {

std::weak_ptr<OfficeServiceManager>& runningManager() {
    static std::weak_ptr<OfficeServiceManager> running;
    return running;
}

std::weak_ptr<OfficeDesktop>& runningDesktop() {
    static std::weak_ptr<OfficeDesktop> running;
    return running;
}

} // namespace

std::shared_ptr<OfficeDesktop> OfficeDesktop::running() {
    return runningDesktop().lock();
}

std::shared_ptr<OfficeDocument>
OfficeDesktop::LoadComponentFromURL(const QString& URL, const QString&, int, const QVariantList&) {
    if (!URL.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        throw Error(
            QStringLiteral("O pacote de escritório só abre arquivos (URL \"%1\").").arg(URL));
    if (!startProgram(QString::fromLatin1(kOfficeProgram), {URL}))
        throw Error(QStringLiteral("O pacote de escritório (%1) não pôde ser iniciado.")
                        .arg(QString::fromLatin1(kOfficeProgram)));
    return std::make_shared<OfficeDocument>(URL);
}

std::shared_ptr<OfficeServiceManager> OfficeServiceManager::create() {
    std::shared_ptr<OfficeServiceManager> manager(new OfficeServiceManager);
    runningManager() = manager;
    return manager;
}

std::shared_ptr<OfficeServiceManager> OfficeServiceManager::running() {
    return runningManager().lock();
}

std::shared_ptr<OfficeDesktop> OfficeServiceManager::createInstance(const QString& serviceName) {
    if (serviceName != QLatin1String("com.sun.star.frame.Desktop"))
        throw Error(QStringLiteral("Serviço \"%1\" não disponível.").arg(serviceName));
    std::shared_ptr<OfficeDesktop> desktop(new OfficeDesktop);
    runningDesktop() = desktop;
    return desktop;
}

} // namespace veska::sheet::automation
