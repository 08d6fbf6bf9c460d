#pragma once
// Bands are the horizontal strips a report prints: the page header at the top
// of every page, the detail once per row, group headers and footers where a
// group starts and ends, the no-data band once in place of the rows when
// there are none, the summary after the last row, the appendix on a
// page of its own after the summary (when it has components and is visible)
// and the page footer at the bottom of every page.
//
// A band's BeforePrint handler runs each time the band is about to print,
// with the pipeline on the row the band prints; it may hide the band, change
// its height, and show, hide or change its components:
//
//   Band& header = group.header();
//   header.beforePrint = [&] {
//       const bool titled = !rows.value("DESCRICAO_ORDEM").toString().trimmed().isEmpty();
//       header.setHeight(titled ? 0.1667 : 0);
//       rule->setVisible(titled);
//   };
//
// A band that can grow (the default) becomes as tall as its stretching
// content; a band that is taller than a whole page continues on the next page
// between the lines of its memos.
#include "platform/report/components.h"

#include <functional>
#include <memory>
#include <vector>

namespace veska::report {

class Report;

enum class BandKind {
    PageHeader,
    Detail,
    NoData,
    GroupHeader,
    GroupFooter,
    Summary,
    Appendix,
    PageFooter
};

class Band {
public:
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;
    ~Band();

    BandKind kind() const { return kind_; }
    Report& report() const { return report_; }
    Group* group() const { return group_; }

    // In the report's units.
    qreal height() const { return height_; }
    void setHeight(qreal height) { height_ = std::max<qreal>(0, height); }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool canGrow() const { return canGrow_; }
    void setCanGrow(bool on) { canGrow_ = on; }

    std::function<void()> beforePrint;

    // The layout vocabulary: a text or a rule made and styled in one step,
    // so that a line of a layout reads as what prints where and how.
    //
    //   const TextStyle text8("Arial", 8);
    //   footer.addLabel("ppLbEmissao", "Emissão:", {104, 1.5, 14, 4}, text8);
    //   detail.addField("ppValor", "VALOR", {150, 0, 25, 4}, text8.aligned(Qt::AlignRight),
    //                   "#,0.00;-#,0.00");
    //   total.addSum("ppTotal", "VALOR", {150, 1, 25, 4}, text8.bold(), "#,0.00", &company);
    //   detail.addRule("ppColuna", {30, 0, 0.2, 4.2}, RulePen(0.75, LinePosition::Left));
    Label* addLabel(const QString& name, const QString& caption, const QRectF& geometry,
                    const TextStyle& style);
    DBText* addField(const QString& name, const QString& field, const QRectF& geometry,
                     const TextStyle& style, const QString& displayFormat = {});
    // A sum of the field over the rows, from the start of the report or of
    // resetGroup.
    DBCalc* addSum(const QString& name, const QString& field, const QRectF& geometry,
                   const TextStyle& style, const QString& displayFormat = {},
                   Group* resetGroup = nullptr);
    Line* addRule(const QString& name, const QRectF& geometry, const RulePen& pen = {});

    Label* addLabel(const QString& name, const QString& caption, const QRectF& geometry);
    DBText* addDBText(const QString& name, const QString& field, const QRectF& geometry);
    DBCalc* addDBCalc(const QString& name, const QString& field, const QRectF& geometry);
    Variable* addVariable(const QString& name, const QRectF& geometry);
    Memo* addMemo(const QString& name, const QRectF& geometry);
    Shape* addShape(const QString& name, const QRectF& geometry);
    Line* addLine(const QString& name, const QRectF& geometry);
    SystemVariable* addSystemVariable(const QString& name, SystemVariableKind variable,
                                      const QRectF& geometry);
    CheckBox* addCheckBox(const QString& name, const QRectF& geometry);
    Hotspot* addHotspot(const QString& name, const QRectF& geometry);
    PaintBox* addPaintBox(const QString& name, const QRectF& geometry);

    // In the order they were added, which is the order they paint in.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Report;
    friend class Group;
    Band(Report& report, BandKind kind, Group* group, qreal height);

    template <class T, class... Args> T* add(const QString& name, Args&&... args);

    Report& report_;
    BandKind kind_;
    Group* group_;
    qreal height_;
    bool visible_ = true;
    bool canGrow_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// A group brackets consecutive rows with the same value of its break field
// with its header and footer. Groups nest in the order they were added, the
// first outermost.
class Group {
public:
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group();

    QString name() const { return name_; }
    QString breakField() const { return breakField_; }
    void setBreakField(const QString& field) { breakField_ = field; }

    // Start every group after the first on a new page.
    bool newPage() const { return newPage_; }
    void setNewPage(bool on) { newPage_ = on; }
    // Move a group that would be split to a new page when it fits on one.
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }
    // Print the header again at the top of pages the group continues on.
    bool reprintHeaderOnNewPage() const { return reprintHeader_; }
    void setReprintHeaderOnNewPage(bool on) { reprintHeader_ = on; }

    Band& header() { return *header_; }
    Band& footer() { return *footer_; }
    const Band& header() const { return *header_; }
    const Band& footer() const { return *footer_; }

private:
    friend class Report;
    Group(Report& report, QString name, QString breakField);

    QString name_;
    QString breakField_;
    bool newPage_ = false;
    bool keepTogether_ = false;
    bool reprintHeader_ = false;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
};

} // namespace veska::report
