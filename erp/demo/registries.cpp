// Registries of the demo ERP: companies and users, settings, indexes and
// rates, holidays, catalogs and parameters, customers, suppliers, and the
// accounting inconsistencies pending for the users.
#include "erp/demo/calendar.h"
#include "erp/demo/generator.h"
#include "erp/demo/names.h"
#include "erp/routines/routines.h"
#include "platform/sql/dateserial.h"

#include <cmath>

namespace erp::demo {

// Fills companies, which writeCatalogs loops over, so this has to run before it. The branches 5
// and 6 name companies 1 and 2 as their head office, and those stand earlier in the list.
void Generator::writeCompaniesAndUsers() {
    Random r = stream("empresas");
    companies = {
        {1, QStringLiteral("Frigorífico São Jorge Ltda."), QStringLiteral("Goiânia"),
         QStringLiteral("GO"), std::nullopt, true, true},
        {2, QStringLiteral("Agropecuária Boa Esperança Ltda."), QStringLiteral("Campo Grande"),
         QStringLiteral("MS"), std::nullopt, true, false},
        {3, QStringLiteral("Exportadora de Carnes Pantanal S.A."), QStringLiteral("Cuiabá"),
         QStringLiteral("MT"), std::nullopt, false, true},
        {4, QStringLiteral("Curtume Araguaia Indústria e Comércio Ltda."),
         QStringLiteral("Araguaína"), QStringLiteral("TO"), std::nullopt, false, false},
        {5, QStringLiteral("Frigorífico São Jorge Ltda. - Filial Araçatuba"),
         QStringLiteral("Araçatuba"), QStringLiteral("SP"), 1, false, false},
        {6, QStringLiteral("Agropecuária Boa Esperança Ltda. - Filial Rondonópolis"),
         QStringLiteral("Rondonópolis"), QStringLiteral("MT"), 2, false, false},
    };
    // Found by company code minus one, so the codes must run from 1 without gaps and each new
    // company needs a trade name at the same position.
    const std::vector<const char*> tradeNames = {"Frigorífico São Jorge", "Boa Esperança",
                                                 "Pantanal Carnes",       "Curtume Araguaia",
                                                 "São Jorge Araçatuba",   "Boa Esperança MT"};
    TableWriter empresa(db, "veska_fis.empresa",
                        {"codigo_empresa", "razao_social", "nome_fantasia", "cnpj", "cidade", "uf",
                         "codigo_empresa_matriz"});
    for (const Company& c : companies)
        empresa.row({c.code, c.name, tradeNames[static_cast<size_t>(c.code - 1)], names::cnpj(r),
                     c.city, c.uf, Value(c.matriz)});

    // The first user may work in all companies, the others in two each. The PostgreSQL loader
    // makes a login for each user found in this table, and the users in writeInconsistencies
    // should only have entries for companies granted here.
    TableWriter permission(db, "veska.usuario_empresa", {"usuario", "codigo_empresa"});
    for (const Company& c : companies)
        permission.row({"VESKA", c.code});
    for (int code : {1, 5})
        permission.row({"MSOUZA", code});
    for (int code : {3, 4})
        permission.row({"JPEREIRA", code});
}

// Stores the reference date, scale and seed with the data, so that a demo file tells which options
// it was made from.
void Generator::writeSettings() {
    Random r = stream("configuracao");
    TableWriter setting(db, "veska.configuracao", {"nome", "valor"});
    setting.row({"demo_data_referencia", dateText(reference)});
    setting.row({"demo_escala", QString::number(scale)});
    setting.row({"demo_semente", QString::number(options.seed)});
    setting.row({"versao_esquema", "1"});
    // Without a password the setting is absent altogether, rather than present with an empty
    // value.
    if (!options.rolePassword.isEmpty()) {
        QString salt;
        // Each draw from 0 to 15 becomes one hexadecimal digit (11 gives "b"), so the salt always
        // has 16 characters.
        for (int i = 0; i < 16; ++i)
            salt += QString::number(r.between(0, 15), 16);
        setting.row(
            {"senha_funcao_veska_user", erp::rolePasswordSetting(options.rolePassword, salt)});
    }
}

// Two random walks, one for the dollar and one for the euro's price in dollars. Every rate goes
// both to the table and to the member rates, so code that converts amounts in memory sees the same
// figures as a query.
void Generator::writeIndexesAndRates() {
    Random r = stream("cotacoes");
    TableWriter indice(db, "veska_fin.indice",
                       {"codigo_indice", "sigla", "descricao", "moeda_local"});
    indice.row({code::kReal, "R$", "Real", 1});
    indice.row({code::kDolar, "US$", "Dólar comercial (PTAX venda)", 0});
    indice.row({code::kEuro, "€", "Euro (PTAX venda)", 0});

    TableWriter cotacao(db, "veska_fin.cotacao_indice", {"codigo_indice", "data", "valor"});
    // Starts between 4.90 and 5.20; the euro starts at 1.07 to 1.10 dollars.
    double dollar = 4.90 + 0.3 * r.uniform();
    double euroPremium = 1.07 + 0.03 * r.uniform();
    // Fifteen months of business-day rates up to the reference date.
    for (double d = day(-460); d <= reference; d += 1) {
        // Weekends are passed over before any draw, so the walk moves only on days that get a
        // rate. Holidays are not looked at and do have rates.
        if (weekday(d) > 5)
            continue;
        // The step multiplies, which keeps the rate positive: a draw of 0.006 takes 5.0000 to
        // 5.0301. The limits stop a long run of steps in one direction from leaving a plausible
        // range.
        dollar = std::clamp(dollar * std::exp(r.normal(0.0002, 0.006)), 3.8, 6.8);
        // Steps by addition within its own limits. As the euro rate is this times the dollar, the
        // two currencies move together.
        euroPremium = std::clamp(euroPremium + r.normal(0, 0.002), 1.02, 1.15);
        // Only the stored figures are rounded to four decimals; the walk goes on with the full
        // values, so rounding does not build up from day to day.
        const double usd = std::round(dollar * 10000) / 10000;
        const double eur = std::round(dollar * euroPremium * 10000) / 10000;
        cotacao.row({code::kDolar, d, usd});
        cotacao.row({code::kEuro, d, eur});
        // Appended in the order of the loop, so each list is sorted by date with one entry per
        // day; a search by date may rely on that.
        rates[code::kDolar].push_back({d, usd});
        rates[code::kEuro].push_back({d, eur});
    }
}

// Uses no random source: the rows depend only on the year of the reference date.
void Generator::writeHolidays() {
    struct CityHoliday {
        int company;
        int month;
        int day;
        const char* description;
    };
    // Holidays of a company's city or state, on the same day each year. A date such as 29 February
    // would not fit here, since it is built for each of the three years.
    const std::vector<CityHoliday> local = {
        {1, 10, 24, "Aniversário de Goiânia"},
        {2, 8, 26, "Aniversário de Campo Grande"},
        {2, 10, 11, "Criação do Estado de Mato Grosso do Sul"},
        {3, 4, 8, "Aniversário de Cuiabá"},
        {4, 11, 14, "Aniversário de Araguaína"},
        {4, 10, 5, "Criação do Estado do Tocantins"},
        {5, 12, 2, "Aniversário de Araçatuba"},
        {5, 7, 9, "Revolução Constitucionalista"},
        {6, 12, 10, "Aniversário de Rondonópolis"},
    };
    TableWriter feriado(db, "veska_fin.feriado",
                        {"sequencial_feriado", "data", "codigo_empresa", "descricao"});
    qint64 id = 1;
    const int year = options.referenceDate.year();
    // The years before and after are included because titles reach across the turn of the year: a
    // term of 120 days from November ends in March.
    for (int y = year - 1; y <= year + 1; ++y) {
        // No company in the row marks a national holiday; those of the second loop carry the one
        // company they apply to. Both share the running id.
        for (const Holiday& h : nationalHolidays(y))
            feriado.row({id++, veska::sql::toSerial(h.date), Value(), h.description});
        for (const CityHoliday& h : local)
            feriado.row(
                {id++, veska::sql::toSerial(QDate(y, h.month, h.day)), h.company, h.description});
    }
}

// Fixed rows without any draw, the same for every seed. Rows that other sections refer to take
// their code from the constants in code::, so that the catalog and the generated data cannot drift
// apart.
void Generator::writeCatalogs() {
    TableWriter especie(db, "veska_fin.especie_titulo",
                        {"sequencial_especie_titulo", "sigla", "descricao"});
    especie.row({code::kDuplicata, "DP", "Duplicata mercantil"});
    especie.row({code::kPromissoria, "NP", "Nota promissória"});
    especie.row({code::kBoleto, "BOL", "Boleto bancário"});
    especie.row({code::kCheque, "CH", "Cheque"});
    especie.row({code::kFatura, "FAT", "Fatura"});
    especie.row({code::kInvoice, "INV", "Fatura de exportação (invoice)"});
    especie.row({code::kAdiantamento, "ADT", "Adiantamento"});
    especie.row({code::kContratoCambio, "ACC", "Adiantamento sobre contrato de câmbio"});
    especie.row({code::kGuia, "GR", "Guia de recolhimento de tributos"});
    especie.row({code::kNotaServico, "NFS", "Nota fiscal de serviço"});
    especie.row({code::kRecibo, "REC", "Recibo"});

    // Own collection and identified deposit have a floating of 0, registered collection through a
    // bank 1 or 2. These ids are plain numbers, so whatever refers to them must repeat the same
    // values.
    TableWriter cobranca(db, "veska_fin.especie_cobranca",
                         {"id_especie_cobranca", "descricao", "floating"});
    cobranca.row({1, "Carteira (cobrança própria)", 0});
    cobranca.row({2, "Cobrança registrada Banco do Brasil", 1});
    cobranca.row({3, "Cobrança registrada Itaú", 2});
    cobranca.row({4, "Cobrança registrada Sicredi", 1});
    cobranca.row({5, "Depósito identificado", 0});

    // The last column differs by kind: 1 for simple and pledged collection, 0 for discounted
    // titles and vendor.
    TableWriter carteira(db, "veska_fin.carteira",
                         {"codigo_carteira", "descricao", "deduz_fluxo_caixa"});
    carteira.row({1, "Cobrança simples", 1});
    carteira.row({2, "Desconto de duplicatas", 0});
    carteira.row({3, "Cobrança caucionada", 1});
    carteira.row({4, "Vendor", 0});

    // Type R marks income and D expense. The last column is 0 for three rows only: sales between
    // group companies, accounting provisions and transfers within the group. Cost shares name
    // these codes, as the cattle payables do with kCompraGado.
    TableWriter empenho(db, "veska_ger.empenho",
                        {"codigo_empenho", "descricao", "tipo", "fluxo_caixa"});
    empenho.row({code::kVendasInterno, "Vendas de carne - mercado interno", "R", 1});
    empenho.row({code::kVendasSubprodutos, "Vendas de subprodutos (couro, sebo, farinha)", "R", 1});
    empenho.row({code::kReceitaExportacao, "Receita de exportação", "R", 1});
    empenho.row({code::kVendasIntercompany, "Vendas entre empresas do grupo", "R", 0});
    empenho.row({code::kAdiantamentoCliente, "Adiantamentos de clientes", "R", 1});
    empenho.row({code::kCompraGado, "Compra de gado para abate", "D", 1});
    empenho.row({code::kEmbalagens, "Embalagens e materiais de produção", "D", 1});
    empenho.row({code::kManutencao, "Manutenção industrial", "D", 1});
    empenho.row({code::kEnergia, "Energia elétrica", "D", 1});
    empenho.row({code::kFretes, "Fretes e carretos", "D", 1});
    empenho.row({code::kImpostos, "Impostos e contribuições", "D", 1});
    empenho.row({code::kFolha, "Folha de pagamento e encargos", "D", 1});
    empenho.row({code::kFinanciamentos, "Financiamentos e ACC", "D", 1});
    empenho.row({code::kProvisoes, "Provisões contábeis (sem efeito caixa)", "D", 0});
    empenho.row({code::kTransferenciasGrupo, "Transferências entre empresas do grupo", "D", 0});
    empenho.row({code::kServicos, "Serviços de terceiros", "D", 1});
    empenho.row({code::kCombustiveis, "Combustíveis e lubrificantes", "D", 1});

    // C adds to an account and D takes from it. Only the post-dated cheque has compensacao set,
    // which tells it apart from the ordinary cheque issued.
    TableWriter movimento(db, "veska_fin.especie_movimento",
                          {"codigo_especie_movimento", "descricao", "tipo", "compensacao"});
    movimento.row({code::kDeposito, "Depósito", "C", 0});
    movimento.row({code::kRecebimento, "Recebimento de título", "C", 0});
    movimento.row({code::kTransferenciaRecebida, "Transferência recebida", "C", 0});
    movimento.row({code::kResgate, "Resgate de aplicação financeira", "C", 0});
    movimento.row({code::kCreditoExportacao, "Crédito de exportação", "C", 0});
    movimento.row({code::kPagamento, "Pagamento de título", "D", 0});
    movimento.row({code::kChequeEmitido, "Cheque emitido", "D", 0});
    movimento.row({code::kChequePre, "Cheque pré-datado emitido", "D", 1});
    movimento.row({code::kTarifa, "Tarifa bancária", "D", 0});
    movimento.row({code::kTransferenciaEnviada, "Transferência enviada", "D", 0});
    movimento.row({code::kPagamentoEletronico, "Pagamento eletrônico (lote)", "D", 0});
    movimento.row({code::kAplicacao, "Aplicação financeira", "D", 0});
    movimento.row({code::kIof, "IOF", "D", 0});

    // The occurrence for a used advance comes from a constant, because writeCattleOrders writes it
    // and the parameters below name it. Its value must differ from the literal ids around it.
    TableWriter ocorrencia(db, "veska_fin.ocorrencia_pagar", {"id_ocorrencia_pagar", "descricao"});
    ocorrencia.row({10, "Título incluído em lote de pagamento eletrônico"});
    ocorrencia.row({11, "Vencimento prorrogado por negociação"});
    ocorrencia.row({12, "Boleto recebido por DDA"});
    ocorrencia.row(
        {code::kOcorrenciaAdiantamentoUsado, "Adiantamento compensado em acerto de gado"});
    ocorrencia.row({20, "Baixa por compensação de créditos"});

    TableWriter forma(db, "veska_mat.forma_pagamento",
                      {"codigo_forma_pagamento", "descricao", "dias"});
    // The position gives the code, from 1 up, so new terms belong at the end: one inserted in the
    // middle would renumber those after it, and the plans and kTermDays in purchases.cpp would
    // then mean other terms.
    const std::vector<std::pair<int, const char*>> terms = {
        {0, "À vista"},  {7, "7 dias"},   {14, "14 dias"}, {21, "21 dias"}, {28, "28 dias"},
        {30, "30 dias"}, {45, "45 dias"}, {60, "60 dias"}, {90, "90 dias"}, {120, "120 dias"}};
    int formaCode = 1;
    for (const auto& [days, description] : terms)
        forma.row({formaCode++, description, days});

    // Company 2 counts titles awaiting approval in its cash flow; company 4
    // has no cash-flow parameters (no cheque float).
    TableWriter parametros(
        db, "veska_fin.parametros",
        {"codigo_empresa", "incluir_titulo_pendente_fluxo", "ocorrencia_adiantamento"});
    TableWriter fluxo(db, "veska_fin.parametro_fluxo_caixa",
                      {"codigo_empresa", "floating_cheques"});
    // Relies on companies being filled; with an empty list both tables would stay empty. All
    // companies name the same occurrence for used advances.
    for (const Company& c : companies) {
        parametros.row({c.code, c.code == 2 ? 1 : 0, code::kOcorrenciaAdiantamentoUsado});
        // Company 3 gets a cheque float of 2, the others 1. Company 4 has no row at all, so a
        // query that joins this table must allow for a missing one.
        if (c.code != 4)
            fluxo.row({c.code, c.code == 3 ? 2 : 1});
    }
}

// Domestic customers come first, then foreign ones, under one running code: at scale 1 these are 1
// to 120 and 121 to 130. The codes are kept in two lists for the sections that need one kind or
// the other.
void Generator::writeCustomers() {
    Random r = stream("clientes");
    TableWriter cliente(
        db, "veska_fin.cliente",
        {"codigo_cliente", "razao_social", "nome_fantasia", "cnpj_cpf", "cidade", "uf", "pais"});
    TableWriter entidade(db, "veska_ven.entidade",
                         {"id_entidade", "codigo_entidade", "nome", "tipo"});
    // There are 126 * scale + 4 customers, so their codes stay below the suppliers' 100001 up to
    // scale 793. Beyond that the entity ids of both would meet.
    int codigo = 1;
    for (int i = 0; i < 120 * scale; ++i) {
        // Drawn in a statement of its own, before the tax number, so the order of the draws is
        // fixed.
        const names::Party p = names::domesticCustomer(i, r);
        cliente.row({codigo, p.name, p.tradeName, names::cnpj(r), p.city, p.uf, p.country});
        // The entity has the customer's code as its id as well, so a title can name either without
        // a lookup.
        entidade.row({codigo, codigo, p.name, "C"});
        domesticCustomers.push_back(codigo++);
    }
    for (int i = 0; i < 6 * scale + 4; ++i) {
        // Takes no random source, so the foreign customers are the same for every seed. They have
        // no trade name, tax number or state, and those columns stay null.
        const names::Party p = names::foreignCustomer(i);
        cliente.row({codigo, p.name, Value(), Value(), p.city, Value(), p.country});
        entidade.row({codigo, codigo, p.name, "C"});
        foreignCustomers.push_back(codigo++);
    }

    // Automatic extension: company 1 adds a day to everything it receives,
    // two days to cheques, three for its largest customer; company 3 two days
    // to cheques.
    TableWriter regra(
        db, "veska_fin.prorrogacao_automatica",
        {"sequencial", "codigo_empresa", "sequencial_especie_titulo", "codigo_cliente", "dias"});
    // A null document kind or customer leaves the rule open in that respect, so this one covers
    // whatever company 1 receives, including titles that a narrower rule below covers too.
    regra.row({1, 1, Value(), Value(), 1});
    regra.row({2, 1, code::kCheque, Value(), 2});
    // Needs at least one domestic customer; the first in the list is always code 1.
    regra.row({3, 1, Value(), domesticCustomers.front(), 3});
    regra.row({4, 3, code::kCheque, Value(), 2});
}

// Fills banks, serviceSuppliers, materialSuppliers and breeders, from which the purchase sections
// pick, so it must run before them. At scale 1 the codes are 100001 to 100006 for banks, up to
// 100031 for services, up to 100091 for materials and up to 100121 for breeders.
void Generator::writeSuppliers() {
    Random r = stream("fornecedores");
    TableWriter fornecedor(
        db, "veska_mat.fornecedor",
        {"codigo_fornecedor", "razao_social", "cnpj_cpf", "cidade", "uf", "tipo"});
    TableWriter entidade(db, "veska_ven.entidade",
                         {"id_entidade", "codigo_entidade", "nome", "tipo"});
    // Suppliers are numbered from 100001, apart from customers, so that an
    // entity's id is its customer's or supplier's code.
    int codigo = 100001;
    // Writes the supplier and its entity under one code, then notes the code in the list given and
    // moves on to the next. The increment has to stay in the last step, or the two rows would get
    // different codes.
    const auto add = [&](const QString& name, const QString& document, const QString& city,
                         const QString& uf, const char* kind, std::vector<int>& into) {
        fornecedor.row({codigo, name, document, city, uf, kind});
        entidade.row({codigo, codigo, name, "F"});
        into.push_back(codigo++);
    };
    for (const char* bank : {"Banco do Brasil S.A.", "Itaú Unibanco S.A.", "Banco Bradesco S.A.",
                             "Banco Santander (Brasil) S.A.", "Caixa Econômica Federal",
                             "Banco Cooperativo Sicredi S.A."})
        add(QString::fromUtf8(bank), names::cnpj(r), QStringLiteral("São Paulo"),
            QStringLiteral("SP"), "B", banks);
    // These fixed names precede the generated ones, so the first five entries of serviceSuppliers
    // are the tax offices, power companies and haulier at any scale.
    for (const char* service : {"Receita Federal do Brasil", "Secretaria da Fazenda de Goiás",
                                "Equatorial Goiás Distribuidora de Energia S.A.",
                                "Energisa Mato Grosso do Sul S.A.", "Transportadora Rodoboi Ltda."})
        add(QString::fromUtf8(service), names::cnpj(r), QStringLiteral("Goiânia"),
            QStringLiteral("GO"), "S", serviceSuppliers);
    for (int i = 0; i < 20 * scale; ++i) {
        const names::Party p = names::serviceSupplier(i, r);
        add(p.name, names::cnpj(r), p.city, p.uf, "S", serviceSuppliers);
    }
    for (int i = 0; i < 60 * scale; ++i) {
        const names::Party p = names::materialSupplier(i, r);
        add(p.name, names::cnpj(r), p.city, p.uf, "M", materialSuppliers);
    }
    // Breeders are private persons and get a CPF instead of a CNPJ. Their number also sets how
    // many advances writeCattleOrders makes, one for every three.
    for (int i = 0; i < 30 * scale; ++i) {
        const names::Party p = names::cattleBreeder(i, r);
        add(p.name, names::cpf(r), p.city, p.uf, "P", breeders);
    }
}

// Unlike the other sections this one does not grow with the scale: the list is fixed, and only
// date, key and document number are drawn.
void Generator::writeInconsistencies() {
    Random r = stream("inconsistencias");
    TableWriter pendente(db, "veska_fis.inconsistencia_pendente",
                         {"sequencial", "usuario", "codigo_empresa", "data", "chave", "especie",
                          "documento", "descricao_erro"});
    struct Pending {
        const char* user;
        int company;
        const char* especie;
        const char* description;
    };
    // Each user appears only with companies granted in writeCompaniesAndUsers. Long texts are
    // split into adjacent literals, which are joined as they stand, so each piece needs its
    // trailing space.
    const std::vector<Pending> pending = {
        {"VESKA", 1, "Nota Fiscal de Entrada",
         "Conta contábil de débito não configurada para o empenho 202 - Embalagens e materiais "
         "de produção."},
        {"VESKA", 1, "Título a Pagar",
         "Histórico padrão inexistente para a espécie de título BOL na empresa 1."},
        {"VESKA", 2, "Recebimento de Título",
         "Centro de custo 4.02.003 inativo desde 01/01; o lançamento de juros recebidos não "
         "pôde ser gerado."},
        {"VESKA", 3, "Contrato de Câmbio",
         "Variação cambial do contrato sem conta contábil de receita financeira configurada. "
         "Verifique os parâmetros contábeis de câmbio da empresa: a contabilização on-line "
         "(CTB_ONLINE) exige contas de variação ativa e passiva para cada moeda estrangeira "
         "utilizada nos contratos de ACC e ACE, e a moeda US$ não possui conta de variação "
         "passiva cadastrada para o exercício corrente."},
        {"VESKA", 1, "Acerto de Gado", "Período contábil fechado para a data do acerto."},
        {"MSOUZA", 5, "Título a Pagar", "Fornecedor sem conta contábil de passivo."},
        {"MSOUZA", 1, "Nota Fiscal de Entrada", "CFOP 1.101 sem regra de contabilização."},
    };
    qint64 id = 1;
    for (const Pending& p : pending)
        pendente.row({id++, p.user, p.company, day(-r.between(0, 3)),
                      static_cast<qint64>(r.between(1, 500 * scale)), p.especie,
                      QStringLiteral("%1").arg(r.between(1000, 99999)), p.description});
}

} // namespace erp::demo
