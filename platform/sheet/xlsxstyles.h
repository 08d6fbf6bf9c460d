#pragma once
// The look of worksheet cells: number format, font, fill, thin rules and
// alignment, and the workbook's style part that holds every look once.
//
//   StyleSheet styles;                      // General, date and date-time first
//   CellFormat money;
//   money.numberFormat = "#,##0.00;[Red]-#,##0.00";
//   const int amount = styles.cellFormat(money);      // the index a cell names
//   CellFormat warning;
//   warning.fill = QColor(0xFF, 0xC7, 0xCE);
//   const int below = styles.differentialFormat(warning); // for a conditional format
//   zip.addEntry("xl/styles.xml", styles.xml());
//
// A look asked for twice gets the same index. Number formats are the
// spreadsheet's format codes, which do not depend on the reader's locale:
// "#,##0.00" shows 1234.5 as 1.234,50 to a Brazilian reader and as 1,234.50
// to an American one.
#include <QColor>
#include <QString>

#include <string>
#include <vector>

namespace veska::sheet {

struct CellFormat {
    enum class Align { General, Left, Center, Right };

    QString numberFormat; // empty: General
    bool bold = false;
    bool italic = false;
    double fontSize = 0; // points; 0: the workbook's 11
    QColor fontColor;    // invalid: automatic
    QColor fill;         // invalid: none
    Align align = Align::General;
    bool wrap = false;
    bool topRule = false;    // a thin rule above the cell
    bool bottomRule = false; // and below it

    bool operator==(const CellFormat&) const = default;
};

class StyleSheet {
public:
    // The cell formats every workbook has, at these indexes.
    static constexpr int kGeneral = 0;
    static constexpr int kDate = 1;     // dd/mm/yyyy
    static constexpr int kDateTime = 2; // dd/mm/yyyy hh:mm

    StyleSheet();

    // The index of the cell format `format`, registered on first use.
    int cellFormat(const CellFormat& format);
    int cellFormatCount() const { return static_cast<int>(xfs_.size()); }
    // The index of a differential format (what a conditional format changes:
    // the font's weight and colour, the fill, the number format).
    int differentialFormat(const CellFormat& format);

    // The part xl/styles.xml.
    std::string xml() const;

private:
    int numberFormatId(const QString& code);
    int fontId(const CellFormat& format);
    int fillId(const QColor& fill);
    int borderId(const CellFormat& format);

    struct Xf {
        int numberFormat, font, fill, border;
        CellFormat::Align align;
        bool wrap;
        bool operator==(const Xf&) const = default;
    };
    std::vector<QString> numberFormats_; // custom codes, ids from 164
    std::vector<CellFormat> fonts_;      // only the font's fields matter
    std::vector<QColor> fills_;          // after "none" and "gray125"
    std::vector<CellFormat> borders_;    // only the rules matter
    std::vector<Xf> xfs_;
    std::vector<CellFormat> dxfs_;
};

} // namespace veska::sheet
