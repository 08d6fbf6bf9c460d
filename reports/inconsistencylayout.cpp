/*
 * Builds the whole report in one call: page setup first, then the page header, detail and page
 * footer bands, with components at fixed millimetre positions. Nothing is printed here and no row
 * is read. The detail components name the fields they show, and the rows come from the pipeline
 * passed in. Two header labels stay blank until the window's RelatorioBeforePrint finds them by
 * name and writes the company and the period.
 */
#include "reports/inconsistencylayout.h"

using namespace veska::report;

namespace veska::reports {

namespace {

// Heights of one line of Arial at the sizes the layout uses.
constexpr qreal kLine8 = 3.704;
constexpr qreal kLine9 = 3.969;
constexpr qreal kLine14 = 5.821;
constexpr qreal kRuleWidth = 202.142;

// A rule across the page from left, at top.
QRectF ruleAt(qreal left, qreal top) {
    // The box is 0.5 high, so the lowest rule of the page header, at 37.306, ends at 37.806 and
    // stays inside the band's 38.1.
    return {left, top, kRuleWidth, 0.5};
}

} // namespace

std::unique_ptr<Report> buildInconsistencyReport(DataPipeline& rows) {
    auto report = std::make_unique<Report>();
    Report& r = *report;
    r.setUnits(Units::Millimetres);
    r.setPaperSize(PaperSize::A4);
    r.setOrientation(Orientation::Portrait);
    r.setMargins(6.35, 6.35, 6.35, 19.05);
    r.setSpoolName(QStringLiteral("Relação Inconsistências Contabilização"));
    // The report is given the pipeline's address, so the caller keeps the pipeline alive as long
    // as the report; the window's destructor resets the report first for this reason.
    r.setPipeline(&rows);

    const TextStyle text8(QStringLiteral("Arial"), 8);
    const TextStyle text9(QStringLiteral("Arial"), 9);
    const TextStyle italic9 = text9.italic();

    // ---- page header
    Band& header = r.pageHeader();
    header.setHeight(38.1);
    header.addLabel(QStringLiteral("ppTitulo"),
                    QStringLiteral("Relação Inconsistências Contabilização"),
                    {99.748, 11.377, 97.102, kLine14},
                    TextStyle(QStringLiteral("Arial"), 14, FontStyle::Bold, Qt::AlignRight));
    header.addRule(QStringLiteral("ppLinhaTitulo"), ruleAt(0.265, 18.256));
    header.addLabel(QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"),
                    {0.794, 20.638, 14.5, kLine9}, italic9);
    // Created without text: RelatorioBeforePrint looks the label up by this name, so renaming it
    // here means renaming it there. pplbPeriodo works the same way.
    header.addLabel(QStringLiteral("pplbEmpresa"), QString(), {15.610, 20.638, 113.242, kLine9},
                    italic9);
    header.addLabel(QStringLiteral("ppLabelPeriodo"), QStringLiteral("Período:"),
                    {2.117, 25.4, 13.2, kLine9}, italic9);
    header.addLabel(QStringLiteral("pplbPeriodo"), QString(), {15.610, 25.4, 67.733, kLine9},
                    italic9);
    header.addRule(QStringLiteral("ppLinhaTitulos1"), ruleAt(0, 32.808));
    header.addRule(QStringLiteral("ppLinhaTitulos2"), ruleAt(0, 37.306));
    // Each title reaches to the next one; "Chave" stands over the right end
    // of its right-justified column.
    struct Title {
        const char* name;
        const char* caption;
        qreal left;
        qreal width;
    };
    const Title titles[] = {
        {"ppTituloEmpresa", "Empresa", 0.794, 12.0},
        {"ppTituloData", "Data", 13.229, 16.9},
        {"ppTituloChave", "Chave", 40.217, 8.6},
        {"ppTituloEspecie", "Espécie", 49.477, 36.5},
        {"ppTituloDocumento", "Documento", 86.519, 21.0},
        {"ppTituloDescricao", "Descrição", 107.950, 85.461},
    };
    // The names are plain ASCII, while captions such as "Espécie" hold accents and are decoded as
    // UTF-8. At 33.338 and 3.704 high, the titles end at 37.042, between the rules at 32.808 and
    // 37.306.
    for (const Title& t : titles)
        header.addLabel(QString::fromLatin1(t.name), QString::fromUtf8(t.caption),
                        {t.left, 33.338, t.width, kLine8}, text8);

    // ---- detail: one line per inconsistency, as tall as its description
    Band& detail = r.detail();
    detail.setHeight(3.704);
    // The band starts at the height of one 8-point line; growth is allowed here and used by the
    // stretching memo below, so a long description is not held to one line.
    detail.setCanGrow(true);
    const TextStyle number8 = text8.aligned(Qt::AlignRight);
    detail.addField(QStringLiteral("ppCodigoEmpresa"), QStringLiteral("CODIGO_EMPRESA"),
                    {0.529, 0, 11.113, kLine8}, number8);
    detail.addField(QStringLiteral("ppData"), QStringLiteral("DATA"), {13.229, 0, 16.933, kLine8},
                    text8, QStringLiteral("dd/mm/yyyy"));
    detail.addField(QStringLiteral("ppChave"), QStringLiteral("CHAVE"), {30.956, 0, 17.463, kLine8},
                    number8);
    detail.addField(QStringLiteral("ppEspecie"), QStringLiteral("ESPECIE"),
                    {49.213, 0, 35.983, kLine8}, text8);
    detail.addField(QStringLiteral("ppDocumento"), QStringLiteral("DOCUMENTO"),
                    {86.519, 0, 20.638, kLine8}, text8);
    Memo* description =
        detail.addMemo(QStringLiteral("ppDescricaoErro"), {107.950, 0, 85.461, kLine8});
    description->setStyle(text8);
    // The full DESCRICAO_ERRO is bound here, not the DESCRICAO of the grid, which the query cuts
    // at 250 characters.
    description->setField(QStringLiteral("DESCRICAO_ERRO"));
    description->setStretch(true);
    description->setWordWrap(true);

    // ---- page footer
    Band& footer = r.pageFooter();
    footer.setHeight(5.027);
    footer.addRule(QStringLiteral("ppLinhaRodape"), ruleAt(0, 0));
    footer.addLabel(QStringLiteral("ppLbSistema"),
                    QStringLiteral("Veska - Sistemas Corporativos - RB"), {0, 0.529, 80, kLine9},
                    text9);
    footer.addLabel(QStringLiteral("ppLbEmissao"), QStringLiteral("Emissão:"),
                    {138.377, 0.529, 14.5, kLine9}, text9);
    footer
        .addSystemVariable(QStringLiteral("ppDataEmissao"), SystemVariableKind::PrintDate,
                           {153.723, 0.529, 20, kLine9})
        ->setStyle(text9);
    footer.addLabel(QStringLiteral("ppLbPagina"), QStringLiteral("Pag.:"),
                    {178.859, 0.529, 9, kLine9}, text9);
    // The page number ends where a one-digit number laid out at 194.998 ends
    // and grows to the left as the number gets longer.
    constexpr qreal pageNumberRight = 194.998 + 1.852;
    // The right edge is 196.85, so the box runs from 186.85 to 196.85; the report title ends at
    // the same place, 99.748 + 97.102.
    footer
        .addSystemVariable(QStringLiteral("ppPagina"), SystemVariableKind::PageNumber,
                           {pageNumberRight - 10, 0.529, 10, kLine9})
        ->setStyle(text9.aligned(Qt::AlignRight));
    return report;
}

} // namespace veska::reports
