/*
 * Keeps the preview factory and the export services in function-local statics, each built on first
 * use, so other units can set them during start-up in whatever order they run. Until then the
 * readers return an empty function and a null pointer.
 */
#include "forms/printservices.h"

namespace veska::forms {

namespace {

PreviewWindowFactory& factory() {
    static PreviewWindowFactory f;
    return f;
}

std::shared_ptr<ReportExportServices>& services() {
    static std::shared_ptr<ReportExportServices> s;
    return s;
}

} // namespace

PreviewWindow::~PreviewWindow() = default;
ReportExportServices::~ReportExportServices() = default;

void setPreviewWindowFactory(PreviewWindowFactory f) {
    factory() = std::move(f);
}

const PreviewWindowFactory& previewWindowFactory() {
    return factory();
}

void setReportExportServices(std::shared_ptr<ReportExportServices> s) {
    services() = std::move(s);
}

// Returns a shared copy, so the caller's services stay alive even if they are replaced meanwhile.
std::shared_ptr<ReportExportServices> reportExportServices() {
    return services();
}

} // namespace veska::forms
