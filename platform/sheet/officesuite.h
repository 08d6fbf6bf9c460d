#pragma once
// A stand-in for the office suite reached through automation: its service
// manager, the desktop the manager creates, and loading a document from a
// URL, which on this platform starts LibreOffice (soffice) with the URL.
//
//   auto manager = OfficeServiceManager::running();
//   if (!manager)
//       manager = OfficeServiceManager::create();
//   auto desktop = OfficeDesktop::running();
//   if (!desktop)
//       desktop = manager->createInstance("com.sun.star.frame.Desktop");
//   auto doc = desktop->LoadComponentFromURL("file:///tmp/rel.xlsx", "_blank", 0, {});
//
// Only "file:" URLs are loaded: other schemes of the suite can run macros
// or scripts, and a document is all the library ever opens. The URL reaches
// the program as one argument (desktop.h: no shell), and a URL cannot be
// mistaken for an option. Failures throw veska::Error.
#include <QString>
#include <QVariantList>

#include <memory>

namespace veska::sheet::automation {

// The program that opens documents for the suite's desktop.
inline constexpr char kOfficeProgram[] = "soffice";

class OfficeDocument {
public:
    explicit OfficeDocument(QString url) : url_(std::move(url)) {}
    QString URL() const { return url_; }

private:
    QString url_;
};

class OfficeDesktop {
public:
    // The desktop made last, while someone still holds it; or null.
    static std::shared_ptr<OfficeDesktop> running();

    // Opens the document in the suite. TargetFrame, SearchFlags and
    // Arguments are taken as the suite takes them; the suite opens every
    // document in a frame of its own.
    std::shared_ptr<OfficeDocument> LoadComponentFromURL(const QString& URL,
                                                         const QString& TargetFrame,
                                                         int SearchFlags,
                                                         const QVariantList& Arguments);

private:
    friend class OfficeServiceManager;
    OfficeDesktop() = default;
};

class OfficeServiceManager {
public:
    static std::shared_ptr<OfficeServiceManager> create();
    // The manager made last, while someone still holds it; or null.
    static std::shared_ptr<OfficeServiceManager> running();

    // Only "com.sun.star.frame.Desktop" is offered.
    std::shared_ptr<OfficeDesktop> createInstance(const QString& serviceName);

private:
    OfficeServiceManager() = default;
};

} // namespace veska::sheet::automation
