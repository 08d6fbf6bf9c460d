/*
 * Fills the consultation window's toolbar and turns a click on a grid's title into a new run of
 * that grid's query. bindCliqueTitulo connects a DataGrid's titleClick to CliqueTitulo, which
 * rewrites the SQL and opens the query again. The grid then redraws itself from the query's own
 * signals, so nothing here touches its rows.
 */
#include "forms/consult_form5.h"

#include "forms/keyboard.h"
#include "forms/orderby.h"
#include "forms/toolbar.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QPrintDialog>

using namespace veska::forms;
using veska::app::Application;
using veska::app::Cursor;

TF_Consult_Form5* F_Consult_Form5 = nullptr;

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    appendFragmentToToolBar<Ui::TF_Consult_Form5>(this, ToolBar1);
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Localiza->setGlyph(Glyph::Localiza);
    b_detalhe->setGlyph(Glyph::Detalhe);
    b_imprime->setGlyph(Glyph::Imprime);
    b_grafico->setGlyph(Glyph::Grafico);
    b_grafico->hide();
    connect(B_Localiza, &QAbstractButton::clicked, this,
            Application::guarded(this, &TF_Consult_Form5::B_LocalizaClick, B_Localiza));
    setBorder(BorderStyle::Sizeable, {.systemMenu = true, .minimise = true, .maximise = true});
}

TF_Consult_Form5::~TF_Consult_Form5() {
    // Another instance may hold the global pointer; only the one it points to clears it.
    if (F_Consult_Form5 == this)
        F_Consult_Form5 = nullptr;
}

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    return printDialog_.get(this);
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) {
    clearActiveControl(this);
}

void TF_Consult_Form5::CliqueTitulo(GridColumn* Column) {
    Application& app = Application::instance();
    app.setCursor(Cursor::HourGlass);
    // The destructor puts the cursor back on every way out: the return for a null column, the
    // throw below and a failing open().
    struct DefaultCursor {
        ~DefaultCursor() { Application::instance().setCursor(Cursor::Default); }
    } restore;
    if (!Column)
        return;
    // Copied first, because the grid follows the query's close and open and may replace its
    // GridColumn objects meanwhile.
    const QString fieldName = Column->fieldName();
    veska::data::Query* query = Column->grid() ? Column->grid()->query() : nullptr;
    if (!query)
        throw veska::Error(QStringLiteral("A grade não está ligada a uma consulta."));
    // Changing the text closes the query; opening runs it with the new order.
    query->setSql(orderedByField(query->sql(), fieldName));
    query->open();
}

void TF_Consult_Form5::bindCliqueTitulo(DataGrid* grid) {
    connect(grid, &DataGrid::titleClick, this,
            Application::guarded(this, &TF_Consult_Form5::CliqueTitulo));
}
