#include "pesquisaglobal2.h"

#include "ui_pesquisaglobal2.h"

#include "lookup/datatableview.h"
#include "lookup/querycomposition.h"
#include "platform/app/application.h"
#include "platform/error.h"

#include <QMenu>

using veska::app::Application;
using veska::app::Cursor;
using veska::app::CursorGuard;
using namespace veska::lookup;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : LookupDialog(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal2>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    Query.setObjectName(QStringLiteral("Query"));
    Query.setDatabaseName(QStringLiteral("Data_Base"));

    DataTableView* grid = DBGrid1();
    grid->tableModel()->setAutoColumns(true);
    grid->setQuery(&Query);

    const Menus menus = buildMenus(QStringLiteral("&Pesquisar"), QStringLiteral("Localizar1"),
                                   QStringLiteral("&Localizar"), grid, ui->Word_Search);
    PopupMenu1 = menus.popupMenu1;
    Pesquisar1 = menus.pesquisar1;
    OK1 = menus.ok1;
    Cancela1 = menus.cancela1;
    PopupMenu2 = menus.popupMenu2;
    Localizar1 = menus.localizar1;

    const auto search = guarded(this, &TF_PesquisaGlobal2::B_PesquisaClick);
    connect(Pesquisar1, &QAction::triggered, this, search);
    connect(ui->B_Pesquisa, &QPushButton::clicked, this, search);
    connect(Localizar1, &QAction::triggered, this,
            guarded(this, &TF_PesquisaGlobal2::Localizar1Click));
    connect(ui->B_OK, &QToolButton::clicked, this, guarded(this, &TF_PesquisaGlobal2::B_OKClick));
    connect(ui->B_Cancela, &QToolButton::clicked, this,
            guarded(this, &TF_PesquisaGlobal2::B_CancelaClick));
    connect(grid, &DataTableView::titleClick, this,
            guarded(this, &TF_PesquisaGlobal2::DBGrid1TitleClick));
    connect(grid, &DataTableView::gridDoubleClicked, this,
            guarded(this, &TF_PesquisaGlobal2::DBGrid1DblClick));

    setUpFrame(QSize(705, 440));
    setKeyAreas(ui->Panel1, grid);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

DataTableView* TF_PesquisaGlobal2::DBGrid1() const {
    return ui->DBGrid1;
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    struct CloseAtEnd {
        veska::data::Query& query;
        ~CloseAtEnd() { query.close(); }
    } closeAtEnd{Query};

    Query.close();
    Query.setSql(outerQueryGlobal2(SQL));
    Query.open();
    DBGrid1()->fitColumnsToContent();

    const bool wordSearch = Style == pgWordSearch;
    ui->Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillColumnList(ui->ComboBox1, Query.fieldNames());
        selectEntry(ui->ComboBox1, DefaultField - 1);
        selectEntry(ui->ComboBox2, DefaultOperator - 1);
    }

    if (showModal() != QDialog::Accepted)
        return QVariant();
    if (ResultField < 1 || ResultField > Query.fieldCount())
        throw veska::Error(
            QStringLiteral("Índice de campo fora dos limites (%1)").arg(ResultField - 1));
    return Query.field(ResultField - 1).value();
}

void TF_PesquisaGlobal2::FormShow() {
    if (ui->Word_Search->isVisibleTo(this) && ui->Word_Search->isEnabled())
        ui->Word_Search->setFocus();
    else
        DBGrid1()->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    CursorGuard hourglass(Cursor::HourGlass);
    const SearchPanel panel{ui->ComboBox1,      ui->ComboBox2,      ui->Word_Search,
                            ui->RadioMaiuscula, ui->RadioMinuscula, ui->RadioIdentico};
    Query.setSql(withSearchCondition(Query.sql(), panel.conditionLine()));
    Query.open();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1()->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) {
    const QString field = DBGrid1()->tableModel()->fieldNameOf(column);
    if (field.isEmpty())
        return;
    CursorGuard hourglass(Cursor::HourGlass);
    Query.setSql(withTitleOrdering(Query.sql(), field));
    Query.open();
}

bool TF_PesquisaGlobal2::routeKey(Key key, Area area) {
    switch (key) {
    case Key::F3:
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
        return true;
    case Key::Enter:
        (area == Area::SearchPanel ? Localizar1 : OK1)->trigger();
        return true;
    case Key::Escape:
        Cancela1->trigger();
        return true;
    }
    return false;
}
