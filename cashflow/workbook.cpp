/*
 * Builds the cash flow spreadsheet: a sheet of dated lines with running balances, a sheet of the
 * documents behind them, a sheet of overdue documents and, when a comparison is given, a sheet of
 * what changed. Sheets and shared cell formats are created first, then each sheet is filled from
 * its own input. Totals and balances are written as live formulas together with values computed
 * here, so the two must follow the same arithmetic. Row and column numbers are zero-based in the
 * code, while the cell references in formulas and links count rows from one.
 */
#include "cashflow/workbook.h"

#include "platform/i18n/wordtable.h"
#include "platform/sheet/xlsxfile.h"
#include "platform/sql/decimal.h"

#include <map>

namespace veska::cashflow {

namespace {

using sheet::CellFormat;
using sheet::CellRange;
using sheet::cellReference;
using sheet::XlsxFile;

// Keys of the texts that the workbook shows in the chosen language. The table below has one row
// for each enumerator, in the same order, so a new key needs its row there and a higher count.
enum class Word {
    FlowSheet,
    DocumentsSheet,
    OverdueSheet,
    Title,
    TitleWeekly,
    TitleMonthly,
    Companies,
    LocalCompany,
    Period,
    PeriodTo,
    BaseDate,
    OpeningBalance,
    MinimumBalance,
    Date,
    Week,
    Month,
    Receipts,
    Cheque,
    TotalReceivable,
    Payments,
    Pending,
    Balance,
    Total,
    DayOfFlow,
    DueDate,
    Kind,
    Document,
    Entity,
    Approval,
    Reason,
    Amount,
    OpenDocuments,
    BelowMinimum,
    NoDocuments,
    ComparisonSheet,
    ClosingThen,
    ClosingNow,
    Change,
    DayThen,
    DayNow,
    AmountThen,
    AmountNow,
    Effect,
    EffectsSum,
    ThenPlusEffects,
    NoChanges,
};

// Each row holds the key and then its Portuguese, Spanish and English text. The count of 46
// matches the enumerators of Word.
constexpr i18n::WordTable<Word, 46> kWords{{{
    {Word::FlowSheet, "Fluxo de Caixa", "Flujo de Caja", "Cash Flow"},
    {Word::DocumentsSheet, "Documentos", "Documentos", "Documents"},
    {Word::OverdueSheet, "Atrasados", "Atrasados", "Overdue"},
    {Word::Title, "Fluxo de Caixa Sintético", "Flujo de Caja Sintético", "Cash Flow Summary"},
    {Word::TitleWeekly, "Fluxo de Caixa Semanal", "Flujo de Caja Semanal", "Weekly Cash Flow"},
    {Word::TitleMonthly, "Fluxo de Caixa Mensal", "Flujo de Caja Mensual", "Monthly Cash Flow"},
    {Word::Companies, "Empresas", "Empresas", "Companies"},
    {Word::LocalCompany, "Empresa local", "Empresa local", "Local company"},
    {Word::Period, "Período", "Período", "Period"},
    {Word::PeriodTo, "a", "al", "to"},
    {Word::BaseDate, "Data base", "Fecha base", "Base date"},
    {Word::OpeningBalance, "Saldo Inicial", "Saldo Inicial", "Opening Balance"},
    {Word::MinimumBalance, "Saldo Mínimo", "Saldo Mínimo", "Minimum Balance"},
    {Word::Date, "Data", "Fecha", "Date"},
    {Word::Week, "Semana", "Semana", "Week"},
    {Word::Month, "Mês", "Mes", "Month"},
    {Word::Receipts, "Recebimento", "Cobro", "Receipts"},
    {Word::Cheque, "Cheque", "Cheque", "Cheques"},
    {Word::TotalReceivable, "Total a Receber", "Total a Cobrar", "Total Receivable"},
    {Word::Payments, "Pagamento", "Pago", "Payments"},
    {Word::Pending, "Pendente", "Pendiente", "Pending"},
    {Word::Balance, "Saldo Atual", "Saldo Actual", "Balance"},
    {Word::Total, "Total", "Total", "Total"},
    {Word::DayOfFlow, "Dia do Fluxo", "Día del Flujo", "Flow Day"},
    {Word::DueDate, "Vencimento", "Vencimiento", "Due Date"},
    {Word::Kind, "Tipo", "Tipo", "Kind"},
    {Word::Document, "Documento", "Documento", "Document"},
    {Word::Entity, "Cliente/Fornecedor", "Cliente/Proveedor", "Customer/Supplier"},
    {Word::Approval, "Aprovação", "Aprobación", "Approval"},
    {Word::Reason, "Motivo da data", "Motivo de la fecha", "Why this day"},
    {Word::Amount, "Valor", "Importe", "Amount"},
    {Word::OpenDocuments, "Ver os documentos da linha", "Ver los documentos de la línea",
     "See the line's documents"},
    {Word::BelowMinimum, "Saldo abaixo do mínimo", "Saldo por debajo del mínimo",
     "Balance below the minimum"},
    {Word::NoDocuments, "Nenhum documento", "Ningún documento", "No documents"},
    {Word::ComparisonSheet, "Comparação", "Comparación", "Comparison"},
    {Word::ClosingThen, "Saldo final então", "Saldo final entonces", "Closing balance then"},
    {Word::ClosingNow, "Saldo final agora", "Saldo final ahora", "Closing balance now"},
    {Word::Change, "Mudança", "Cambio", "Change"},
    {Word::DayThen, "Dia então", "Día entonces", "Day then"},
    {Word::DayNow, "Dia agora", "Día ahora", "Day now"},
    {Word::AmountThen, "Valor então", "Importe entonces", "Amount then"},
    {Word::AmountNow, "Valor agora", "Importe ahora", "Amount now"},
    {Word::Effect, "Efeito", "Efecto", "Effect"},
    {Word::EffectsSum, "Soma dos efeitos", "Suma de los efectos", "Sum of the effects"},
    {Word::ThenPlusEffects, "Então + efeitos", "Entonces + efectos", "Then + effects"},
    {Word::NoChanges, "Nenhuma mudança", "Ningún cambio", "No changes"},
}}};

// The part after the semicolon formats negative numbers. A spreadsheet drops the sign in that
// part, so the minus is written out: -1234.5 shows as a red -1,234.50.
constexpr char kMoney[] = "#,##0.00;[Red]-#,##0.00";
constexpr char kDate[] = "dd/mm/yyyy";

// Where the flow sheet puts things (zero-based rows and columns).
constexpr int kOpeningRow = 3; // B4
constexpr int kMinimumRow = 4; // B5
// Row index 5 stays empty between the minimum balance and the headings. The line rows must start
// directly below the heading row, because the filter range runs from the heading through the last
// line.
constexpr int kHeadingRow = 6; // row 7
constexpr int kFirstLineRow = 7;
constexpr int kDocumentsHeadingRow = 0;

// Column order of the flow sheet, with kColumns as the count. The widths, the heading words and
// the `$G` in the conditional format repeat this order by position, so moving a column means
// changing them too; kSaldo is index 6, which is column G.
enum Column { kDay, kRecebimento, kCheque, kReceita, kDespesa, kPendente, kSaldo, kColumns };

// What a line below the minimum looks like: the spreadsheet's own "bad" red.
CellFormat belowMinimumLook() {
    CellFormat below;
    below.fill = QColor(0xFF, 0xC7, 0xCE);
    below.fontColor = QColor(0x9C, 0x00, 0x06);
    below.bold = true;
    return below;
}

// The numbers that addFormat returned for one file's formats. They are handed back to that same
// file when cells are written.
struct Looks {
    int title, label, heading, money, moneyBold, date, totalLabel, below;
};

Looks makeLooks(XlsxFile& file) {
    CellFormat title;
    title.bold = true;
    title.fontSize = 14;
    CellFormat label;
    label.bold = true;
    CellFormat heading;
    heading.bold = true;
    heading.fill = QColor(0xDD, 0xE4, 0xEE);
    heading.align = CellFormat::Align::Center;
    heading.bottomRule = true;
    heading.wrap = true;
    CellFormat money;
    money.numberFormat = QString::fromLatin1(kMoney);
    CellFormat moneyBold = money;
    moneyBold.bold = true;
    moneyBold.topRule = true;
    CellFormat date;
    date.numberFormat = QString::fromLatin1(kDate);
    date.align = CellFormat::Align::Left;
    CellFormat totalLabel;
    totalLabel.bold = true;
    totalLabel.topRule = true;
    // The values fill Looks by position, so this order must match the order of its fields. All of
    // them are ints, and a swap would compile and simply give cells the wrong look.
    return {file.addFormat(title),      file.addFormat(label),
            file.addFormat(heading),    file.addFormat(money),
            file.addFormat(moneyBold),  file.addFormat(date),
            file.addFormat(totalLabel), file.addFormat(belowMinimumLook())};
}

// Midnight adds no fraction of a day, so the cell holds a whole date that compares and filters as
// a day.
QDateTime at(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

QString word(Word w, i18n::Language language) {
    return kWords.text(w, language);
}

// A formula over one column of the line rows: "SUM(B8:B40)".
QString columnSum(int column, int firstRow, int lastRow) {
    return QStringLiteral("SUM(%1:%2)")
        .arg(cellReference(firstRow, column), cellReference(lastRow, column));
}

// The rows of one list of documents from `firstRow`, with a total row; the
// row of each document, for the links to it.
int writeDocuments(XlsxFile& file, int sheet, const Looks& looks,
                   const std::vector<WorkbookDocument>& documents, i18n::Language language) {
    // The headings, the widths and the writes in the loop below match by column position. Amount
    // is column 7 (H), the one the total adds up.
    const Word heads[] = {Word::DayOfFlow, Word::DueDate,  Word::Kind,   Word::Document,
                          Word::Entity,    Word::Approval, Word::Reason, Word::Amount};
    const double widths[] = {12, 12, 6, 16, 36, 10, 24, 16};
    for (int c = 0; c < 8; ++c)
        file.setColumnWidth(sheet, c, widths[c]);
    file.freezePanes(sheet, kDocumentsHeadingRow + 1, 0);
    file.printLandscapeToWidth(sheet);
    for (int c = 0; c < 8; ++c)
        file.writeString(sheet, kDocumentsHeadingRow, c, word(heads[c], language), looks.heading);
    int row = kDocumentsHeadingRow + 1;
    for (const WorkbookDocument& d : documents) {
        file.writeDateTime(sheet, row, 0, at(d.dataFluxo), looks.date);
        // A document without a valid due date keeps an empty cell in that column.
        if (d.dataVencimento.isValid())
            file.writeDateTime(sheet, row, 1, at(d.dataVencimento), looks.date);
        file.writeString(sheet, row, 2, d.tipo);
        file.writeString(sheet, row, 3, d.documento);
        file.writeString(sheet, row, 4, d.entidade);
        file.writeString(sheet, row, 5, d.aprovacao);
        file.writeString(sheet, row, 6, d.reason);
        file.writeNumber(sheet, row, 7, d.valor, looks.money);
        ++row;
    }
    // With three documents they occupy rows 1 to 3, `row` is 4 and `last` is 3, so the total
    // formula becomes SUM(H2:H4) in cell H5.
    const int last = row - 1;
    // With no documents `last` would be the heading row, and a total in H2 would sum a range that
    // includes itself. A short message replaces the filter and the total.
    if (documents.empty()) {
        file.writeString(sheet, row++, 0, word(Word::NoDocuments, language));
        return row;
    }
    // The range stops at the last document, which keeps the total row outside the filter and its
    // sorting.
    file.setAutoFilter(sheet, {kDocumentsHeadingRow, 0, last, 7});
    file.writeString(sheet, row, 0, word(Word::Total, language), looks.totalLabel);
    // Sums the same documents that the formula's range covers, so the value passed along agrees
    // with what the spreadsheet recalculates.
    sql::DecimalSum total;
    for (const WorkbookDocument& d : documents)
        total.add(d.valor);
    file.writeFormula(sheet, row, 7, columnSum(7, kDocumentsHeadingRow + 1, last), total.value(),
                      looks.moneyBold);
    return row + 1;
}

// What changed since the snapshot: the closing balances, one row per
// changed document and the check that then + the effects = now.
void writeComparison(XlsxFile& file, int sheet, const Looks& looks, const Comparison& comparison,
                     i18n::Language language) {
    const double widths[] = {16, 12, 36, 12, 12, 12, 16, 16, 16};
    for (int c = 0; c < 9; ++c)
        file.setColumnWidth(sheet, c, widths[c]);
    constexpr int heading = 3;
    file.freezePanes(sheet, heading + 1, 0);
    file.printLandscapeToWidth(sheet);
    file.writeString(sheet, 0, 0, word(Word::ClosingThen, language), looks.label);
    file.writeNumber(sheet, 0, 2, comparison.closingThen, looks.money);
    file.writeString(sheet, 1, 0, word(Word::ClosingNow, language), looks.label);
    file.writeNumber(sheet, 1, 2, comparison.closingNow, looks.money);
    const Word heads[] = {Word::Document,   Word::Kind,      Word::Entity,
                          Word::Change,     Word::DayThen,   Word::DayNow,
                          Word::AmountThen, Word::AmountNow, Word::Effect};
    for (int c = 0; c < 9; ++c)
        file.writeString(sheet, heading, c, word(heads[c], language), looks.heading);
    int row = heading + 1;
    for (const DocumentChange& d : comparison.changes) {
        file.writeString(sheet, row, 0, d.documento);
        file.writeString(sheet, row, 1, d.tipo);
        file.writeString(sheet, row, 2, d.entidade);
        file.writeString(sheet, row, 3, changeCode(d.change));
        // An invalid day means the document has no place on that side of the comparison. Its day
        // and its amount both stay blank then, so the amount isn't mistaken for a real zero. The
        // effect is written in either case.
        if (d.dayThen.isValid())
            file.writeDateTime(sheet, row, 4, at(d.dayThen), looks.date);
        if (d.dayNow.isValid())
            file.writeDateTime(sheet, row, 5, at(d.dayNow), looks.date);
        if (d.dayThen.isValid())
            file.writeNumber(sheet, row, 6, d.amountThen, looks.money);
        if (d.dayNow.isValid())
            file.writeNumber(sheet, row, 7, d.amountNow, looks.money);
        file.writeNumber(sheet, row, 8, d.effect, looks.money);
        ++row;
    }
    // The message takes a row of its own, so the sum lands on row index 5 when there are no
    // changes, and directly below the last change otherwise.
    if (comparison.changes.empty())
        file.writeString(sheet, row++, 0, word(Word::NoChanges, language));
    else
        file.setAutoFilter(sheet, {heading, 0, row - 1, 8});
    // The opening balance's own move counts among the effects, as in the
    // comparison's CSV: then + every effect = now.
    sql::DecimalSum effects;
    effects.add(comparison.openingEffect);
    for (const DocumentChange& d : comparison.changes)
        effects.add(d.effect);
    const int sumRow = row;
    file.writeString(sheet, sumRow, 0, word(Word::EffectsSum, language), looks.totalLabel);
    // Seventeen significant digits are enough to carry a double through text unchanged.
    // QString::number also writes a point as the decimal separator whatever the locale, which the
    // formula text needs.
    const QString opening = QString::number(comparison.openingEffect, 'g', 17);
    const QString documentsSum = columnSum(8, heading + 1, sumRow - 1);
    // The opening effect has no row in the list, so it enters the formula as a literal. With two
    // changes on rows 4 and 5 and an opening effect of 100.5 the text is 100.5+SUM(I5:I6); with an
    // opening effect of zero it is just SUM(I5:I6); with no changes it is the literal alone.
    const QString sum = comparison.changes.empty()      ? opening
                        : comparison.openingEffect == 0 ? documentsSum
                                                        : opening + u'+' + documentsSum;
    file.writeFormula(sheet, sumRow, 8, sum, effects.value(), looks.moneyBold);
    file.writeString(sheet, sumRow + 1, 0, word(Word::ThenPlusEffects, language), looks.totalLabel);
    sql::DecimalSum check;
    check.add(comparison.closingThen);
    check.add(effects.value());
    // Refers to the old closing balance in C1 and to the sum cell just above, for example C1+I7
    // when the sum is on row index 6. Moving the closing balances means changing this reference.
    file.writeFormula(sheet, sumRow + 1, 8, cellReference(0, 2) + u'+' + cellReference(sumRow, 8),
                      check.value(), looks.moneyBold);
}

} // namespace

QString flowSheetName(i18n::Language language) {
    return word(Word::FlowSheet, language);
}
// Gives both the tab its name and the flow sheet's links their target, so the two can't drift
// apart. The links put the name between single quotes, so a translation containing an apostrophe
// would need escaping there.
QString documentsSheetName(i18n::Language language) {
    return word(Word::DocumentsSheet, language);
}
QString overdueSheetName(i18n::Language language) {
    return word(Word::OverdueSheet, language);
}
QString comparisonSheetName(i18n::Language language) {
    return word(Word::ComparisonSheet, language);
}

// Expects the lines in date order, each with a saldoFinal equal to the previous balance plus
// receita minus despesa, since the formulas chain them that way. `comparison` may be null, which
// leaves out the fourth sheet.
void writeCashFlowWorkbook(const QString& path, const WorkbookHeader& header,
                           const std::vector<FlowLine>& lines,
                           const std::vector<WorkbookDocument>& documents,
                           const std::vector<WorkbookDocument>& overdue,
                           const Comparison* comparison) {
    const i18n::Language language = header.language;
    // Each sheet below is filled from its top row downwards, and one sheet is finished before the
    // next is begun. Keep to that order when adding cells.
    XlsxFile file(path, XlsxFile::Mode::Streaming);
    const int flow = file.addSheet(flowSheetName(language));
    const int docs = file.addSheet(documentsSheetName(language));
    const int late = file.addSheet(overdueSheetName(language));
    // The -1 is a placeholder that is never used as a sheet: the comparison is written only under
    // the same null check.
    const int changed = comparison ? file.addSheet(comparisonSheetName(language)) : -1;
    const Looks looks = makeLooks(file);

    // ---- the flow sheet
    const double widths[] = {24, 16, 16, 16, 16, 16, 18};
    for (int c = 0; c < kColumns; ++c)
        file.setColumnWidth(flow, c, widths[c]);
    // Keeps the seven rows down to the headings and the first column in view while the lines
    // scroll.
    file.freezePanes(flow, kHeadingRow + 1, 1);
    file.printLandscapeToWidth(flow);
    const Word title = header.periodicity == Periodicity::Weekly    ? Word::TitleWeekly
                       : header.periodicity == Periodicity::Monthly ? Word::TitleMonthly
                                                                    : Word::Title;
    file.writeString(flow, 0, 0, word(title, language), looks.title);
    file.mergeCells(flow, {0, 0, 0, kSaldo});
    file.writeString(flow, 1, 0, word(Word::Companies, language), looks.label);
    file.writeString(flow, 1, 1, header.companies);
    file.writeString(flow, 1, 3, word(Word::LocalCompany, language), looks.label);
    file.writeString(flow, 1, 4, header.localCompany);
    file.writeString(flow, 2, 0, word(Word::Period, language), looks.label);
    file.writeDateTime(flow, 2, 1, at(header.from), looks.date);
    file.writeString(flow, 2, 2, word(Word::PeriodTo, language));
    file.writeDateTime(flow, 2, 3, at(header.to), looks.date);
    file.writeString(flow, 2, 4, word(Word::BaseDate, language), looks.label);
    file.writeDateTime(flow, 2, 5, at(header.baseDate), looks.date);
    file.writeString(flow, kOpeningRow, 0, word(Word::OpeningBalance, language), looks.label);
    file.writeNumber(flow, kOpeningRow, 1, header.openingBalance, looks.money);
    file.writeString(flow, kMinimumRow, 0, word(Word::MinimumBalance, language), looks.label);
    // The conditional format reads this cell, so changing the minimum in the spreadsheet changes
    // which lines are highlighted. The opening balance above feeds the first line's formula in the
    // same way.
    file.writeNumber(flow, kMinimumRow, 1, header.minimumBalance, looks.money);
    // The legend of the lines below the minimum, in their own look.
    file.writeString(flow, kMinimumRow, 2, word(Word::BelowMinimum, language), looks.below);

    const Word dayHead = header.periodicity == Periodicity::Weekly    ? Word::Week
                         : header.periodicity == Periodicity::Monthly ? Word::Month
                                                                      : Word::Date;
    const Word heads[kColumns] = {
        dayHead,        Word::Receipts, Word::Cheque, Word::TotalReceivable,
        Word::Payments, Word::Pending,  Word::Balance};
    for (int c = 0; c < kColumns; ++c)
        file.writeString(flow, kHeadingRow, c, word(heads[c], language), looks.heading);

    // The first document row of each day a document counts on.
    std::map<QDate, int> firstDocumentRow;
    // emplace leaves an existing key alone, so the first row of a day wins. Documents on the 3rd,
    // the 3rd and the 4th take rows 1, 2 and 3, and the map keeps 3rd to 1 and 4th to 3.
    for (std::size_t i = 0; i < documents.size(); ++i)
        firstDocumentRow.emplace(documents[i].dataFluxo,
                                 kDocumentsHeadingRow + 1 + static_cast<int>(i));
    const QString opening = cellReference(kOpeningRow, 1, true);
    int row = kFirstLineRow;
    for (const FlowLine& line : lines) {
        // Daily lines get a real date cell, while weekly and monthly lines cover a span and get a
        // text label.
        if (header.periodicity == Periodicity::Daily)
            file.writeDateTime(flow, row, kDay, at(line.first), looks.date);
        else
            file.writeString(flow, row, kDay, lineLabel(line, header.periodicity, language));
        // Finds the earliest document day that isn't before the line's first day, then checks that
        // it isn't after the last one. With documents on the 4th, 8th and 15th, a line from the
        // 6th to the 12th links to the 8th, and a line from the 9th to the 14th gets no link. The
        // stored row is zero-based, hence the +1 in the target.
        const auto linked = firstDocumentRow.lower_bound(line.first);
        if (linked != firstDocumentRow.end() && linked->first <= line.last)
            file.setHyperlink(flow, row, kDay,
                              QStringLiteral("'%1'!A%2")
                                  .arg(documentsSheetName(language))
                                  .arg(linked->second + 1),
                              word(Word::OpenDocuments, language));
        file.writeNumber(flow, row, kRecebimento, line.recebimento, looks.money);
        file.writeNumber(flow, row, kCheque, line.cheque, looks.money);
        // Total receivable is receipts plus cheques, D = B + C, so line.receita has to be that
        // same sum.
        file.writeFormula(flow, row, kReceita,
                          cellReference(row, kRecebimento) + u'+' + cellReference(row, kCheque),
                          line.receita, looks.money);
        file.writeNumber(flow, row, kDespesa, line.despesa, looks.money);
        file.writeNumber(flow, row, kPendente, line.pendente, looks.money);
        // The first line starts from the opening balance and each later one from the balance a row
        // above: the second line's formula is G8+D9-E9. Pending amounts in column F are shown but
        // don't enter the balance.
        const QString before = row == kFirstLineRow ? opening : cellReference(row - 1, kSaldo);
        file.writeFormula(
            flow, row, kSaldo,
            QStringLiteral("%1+%2-%3")
                .arg(before, cellReference(row, kReceita), cellReference(row, kDespesa)),
            line.saldoFinal, looks.money);
        ++row;
    }
    // Without lines there is nothing to total or filter, and lines.back() below would be undefined
    // on an empty vector.
    if (!lines.empty()) {
        const int last = row - 1;
        file.writeString(flow, row, kDay, word(Word::Total, language), looks.totalLabel);
        // The balance column is left out because it already accumulates from line to line, and
        // adding up its rows would count the same money repeatedly.
        for (int c : {kRecebimento, kCheque, kReceita, kDespesa, kPendente}) {
            sql::DecimalSum total;
            for (const FlowLine& line : lines)
                total.add(c == kRecebimento ? line.recebimento
                          : c == kCheque    ? line.cheque
                          : c == kReceita   ? line.receita
                          : c == kDespesa   ? line.despesa
                                            : line.pendente);
            file.writeFormula(flow, row, c, columnSum(c, kFirstLineRow, last), total.value(),
                              looks.moneyBold);
        }
        // The total row repeats the last line's balance, which is the closing balance of the whole
        // period.
        file.writeFormula(flow, row, kSaldo, cellReference(last, kSaldo), lines.back().saldoFinal,
                          looks.moneyBold);
        file.setAutoFilter(flow, {kHeadingRow, 0, last, kSaldo});
        // The formula is written for the first line, $G8, with the column fixed and the row free,
        // so each line tests its own balance and the whole row takes the look. The minimum is
        // referenced in the fixed form because it must stay on one cell. The test is strict: a
        // balance equal to the minimum isn't highlighted.
        file.addConditionalFormat(flow, {kFirstLineRow, 0, last, kSaldo},
                                  QStringLiteral("$G%1<%2")
                                      .arg(kFirstLineRow + 1)
                                      .arg(cellReference(kMinimumRow, 1, true)),
                                  belowMinimumLook());
    }

    // ---- the documents and the overdue receipts
    writeDocuments(file, docs, looks, documents, language);
    // Same layout as the documents sheet, but the flow lines don't link into it.
    writeDocuments(file, late, looks, overdue, language);
    if (comparison)
        writeComparison(file, changed, looks, *comparison, language);
    file.commit(path);
}

} // namespace veska::cashflow
