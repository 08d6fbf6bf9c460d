#pragma once
// A banded report: page setup, a data pipeline, bands and groups with their
// components. The report is a model with no widget in it and no idea of
// where its output goes: generation (ReportEngine) lays its pages out into
// display lists, and the device the caller hands to print() renders them.
//
//   Report report;
//   report.setUnits(Units::Millimetres);
//   report.setPaperSize(PaperSize::A4);
//   report.setMargins(8, 6.35, 6.35, 6.35);
//   report.setSpoolName("Relatório");
//   report.setTwoPasses(true);               // "Página 1 de 3": the total on every page
//   report.setPipeline(&rows);
//
//   report.pageHeader().setHeight(20);
//   report.pageHeader().addLabel("ppTitulo", "Fluxo de Caixa", {100, 0, 95, 7});
//   Group& week = report.addGroup("ppGroupSemana", "DOMINGO");
//   week.footer().setHeight(1);
//   report.detail().setHeight(4);
//   report.detail().addDBText("ppData", "DATA", {10, 0, 20, 4})->setDisplayFormat("dd/mm/yyyy");
//   report.pageFooter().setHeight(5);
//   report.pageFooter().addSystemVariable("ppPagina", SystemVariableKind::PageSetDesc, {150, 1, 45,
//   4});
//
//   PdfFileDevice pdf("/tmp/fluxo.pdf");     // devices.h
//   report.print(pdf);
//   report.print(*makePrinterDevice(defaultPrinterTarget(), PrintDialog::Shown));
//
// The screen viewer (ReportViewer, in platform/report/widgets) is a device as
// well: it shows the pages it generates and prints what it shows by handing
// the report to a printer device.
#include "platform/report/band.h"
#include "platform/report/datapipeline.h"
#include "platform/report/language.h"
#include "platform/report/units.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMarginsF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace veska::report {

enum class PaperSize { A4, Letter, Legal, Custom };
enum class Orientation { Portrait, Landscape };

// Where generation stands; handlers return false to stop it.
struct GenerationProgress {
    int page = 0; // pages finished so far
};
using ProgressHandler = std::function<bool(const GenerationProgress&)>;

class ReportDevice;

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- page setup (lengths in the report's units, read when the report generates)
    Units units() const { return units_; }
    void setUnits(Units units);
    PaperSize paperSize() const { return paper_; }
    void setPaperSize(PaperSize paper);
    // Width and height of portrait paper; makes the paper size Custom.
    void setPaperSize(const QSizeF& portraitSize);
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation orientation) { orientation_ = orientation; }
    void setMargins(qreal left, qreal top, qreal right, qreal bottom);
    QMarginsF margins() const;

    // In points, after the orientation.
    QSizeF pageSizeInPoints() const;
    QMarginsF marginsInPoints() const;

    // ---- generation settings
    QString spoolName() const { return spoolName_; }
    void setSpoolName(const QString& name) { spoolName_ = name; }
    // The name the layouts know it by: a report of "two passes" prints its
    // page count ("Página 3 de 12"). Its pages are still laid out once; the
    // count is written into them when the last page is known.
    bool twoPasses() const { return twoPasses_; }
    void setTwoPasses(bool on) { twoPasses_ = on; }
    // Generated pages are kept for the viewer to page through. The viewer
    // always keeps the pages it shows; the setting is kept for layouts that state it.
    bool cachePages() const { return cachePages_; }
    void setCachePages(bool on) { cachePages_ = on; }
    // The language of the engine's own words; the active language unless set.
    Language language() const { return language_.value_or(activeLanguage()); }
    void setLanguage(Language language) { language_ = language; }
    // Numbers and dates format with this locale; the workstation's unless set.
    QLocale locale() const { return locale_.value_or(QLocale()); }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    // The printing date and time; the moment the generation starts unless set.
    std::optional<QDateTime> printDateTime() const { return printDateTime_; }
    void setPrintDateTime(const QDateTime& moment) { printDateTime_ = moment; }

    DataPipeline* pipeline() const { return pipeline_; }
    void setPipeline(DataPipeline* pipeline) { pipeline_ = pipeline; }
    // What a report without rows prints in its page header, no-data band,
    // summary and page footer, when the rows are where a layout reads what
    // was asked for (the period, the company, the opening balance): a
    // pipeline whose first row the engine reads in their place, opened only
    // when the report's own pipeline turns out to be empty. Without it those
    // fields print blank.
    //
    //   report.setNoDataPipeline(&askedFor);   // one row: P_EMPRESA, P_DATA_INICIAL...
    //   report.noData().addLabel("ppSemMovimento", "Nenhum movimento no período", ...);
    DataPipeline* noDataPipeline() const { return noDataPipeline_; }
    void setNoDataPipeline(DataPipeline* pipeline) { noDataPipeline_ = pipeline; }

    // ---- bands and groups
    Band& pageHeader() { return *pageHeader_; }
    Band& detail() { return *detail_; }
    // Printed once where the rows would be when the pipeline has none; the
    // group headers and footers then do not print, the summary does.
    Band& noData() { return *noData_; }
    Band& summary() { return *summary_; }
    // Printed after the summary, on a page of its own: a closing chart. A
    // report whose appendix has no components, or is hidden, has no such page.
    Band& appendix() { return *appendix_; }
    Band& pageFooter() { return *pageFooter_; }
    Group& addGroup(const QString& name, const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    Group* group(const QString& name) const;

    // A component by name (case is ignored), or null.
    Component* component(const QString& name) const;
    template <class T> T* component(const QString& name) const {
        return dynamic_cast<T*>(component(name));
    }

    // Runs once when a generation starts, before the pipeline opens.
    std::function<void()> beforePrint;

    // True while the engine lays out the appendix's page (its page header
    // and footer included), so that they can leave out what belongs to rows.
    bool printingAppendix() const { return printingAppendix_; }
    void setPrintingAppendix(bool on) { printingAppendix_ = on; } // engine side

    // Runs when the user opens a link of a generated page (a Hotspot) in the
    // viewer; a report without it shows no links.
    std::function<void(const QString& target)> onLink;

    // ---- output
    // Generates the report into the device. Returns false when the user
    // cancelled the print dialog or the progress handler stopped it (nothing
    // is left half-written then), and also when the report is already
    // generating (a second request while the first one runs is ignored).
    // Errors throw.
    bool print(ReportDevice& device, const ProgressHandler& progress = {});

    bool isGenerating() const { return generating_; }
    // Pages of the last completed generation.
    int pageCount() const { return pageCount_; }

private:
    friend class Band;
    friend class ReportEngine;
    void registerComponent(Component* component);

    Units units_ = Units::Millimetres;
    PaperSize paper_ = PaperSize::A4;
    QSizeF customPaper_; // report units, portrait
    Orientation orientation_ = Orientation::Portrait;
    QString spoolName_ = QStringLiteral("Report");
    bool twoPasses_ = false;
    bool cachePages_ = false;
    std::optional<Language> language_;
    std::optional<QLocale> locale_;
    std::optional<QDateTime> printDateTime_;
    DataPipeline* pipeline_ = nullptr;
    DataPipeline* noDataPipeline_ = nullptr;

    std::unique_ptr<Band> pageHeader_;
    std::unique_ptr<Band> detail_;
    std::unique_ptr<Band> noData_;
    std::unique_ptr<Band> summary_;
    std::unique_ptr<Band> appendix_;
    std::unique_ptr<Band> pageFooter_;
    QMarginsF margins_; // report units
    std::vector<std::unique_ptr<Group>> groups_;
    QHash<QString, Component*> components_; // lower-case name

    bool generating_ = false;
    bool printingAppendix_ = false;
    int pageCount_ = 0;
};

} // namespace veska::report
