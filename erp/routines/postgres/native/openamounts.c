/*
 * The routines a report calls for every document it lists, as a server
 * module: the open amounts of receivable titles, payable titles and
 * pre-dated cheques, and the extended due date.
 *
 * A report asks for the open amount of every title it lists: a hundred
 * thousand calls on a large database. As SQL functions each call starts and
 * ends an executor for its own small query, which costs several times the
 * reading itself. These versions read the same rows through the same
 * indexes, under the calling query's snapshot and with the caller's rights,
 * and give the same values: the SQL functions in 80_routines.sql stay the
 * description and the fallback where the server cannot load this module.
 */
#include "postgres.h"

#include "access/genam.h"
#include "access/stratnum.h"
#include "access/table.h"
#include "access/tableam.h"
#include "access/xact.h"
#include "catalog/namespace.h"
#include "executor/tuptable.h"
#include "fmgr.h"
#include "miscadmin.h"
#include "utils/acl.h"
#include "utils/builtins.h"
#include "utils/datetime.h"
#include "utils/datum.h"
#include "utils/fmgroids.h"
#include "utils/hsearch.h"
#include "utils/lsyscache.h"
#include "utils/memutils.h"
#include "utils/numeric.h"
#include "utils/rel.h"
#include "utils/resowner.h"
#include "utils/snapmgr.h"
#include "utils/timestamp.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(veska_titulo_receber_valor_aberto);
PG_FUNCTION_INFO_V1(veska_titulo_pagar_valor_atualizado);
PG_FUNCTION_INFO_V1(veska_cheque_pre_valor_aberto);
PG_FUNCTION_INFO_V1(veska_vencimento_prorrogado);

/* A table of veska_fin read through one of its indexes. */
typedef struct Source {
    Oid table;
    Oid index;
} Source;

/* The documents with an open amount: their table, its key index and key
 * column, whether they can be cancelled, and their settlements by
 * (document, date). */
typedef enum Kind { Receivable, Payable, Cheque } Kind;

static const struct {
    const char *table, *keyIndex, *key, *settled, *settledIndex;
    bool cancellable;
} kKinds[] = {
    [Receivable] = {"titulo_receber", "titulo_receber_pkey", "sequencial_titulo_receber",
                    "recebimento_titulo", "ix_recebimento_titulo_titulo", true},
    [Payable] = {"titulo_pagar", "titulo_pagar_pkey", "sequencial_titulo_pagar", "pagamento_titulo",
                 "ix_pagamento_titulo_titulo", true},
    [Cheque] = {"cheque_pre", "cheque_pre_pkey", "sequencial_cheque_pre", "baixa_cheque_pre",
                "ix_baixa_cheque_pre_cheque", false},
};

/* An index scan over one source, kept open from one call of a call site to
 * the next: opening the table and the index and starting a scan cost more
 * than the few rows a call reads. A call starts the scan again under its own
 * keys. It is closed when the calling query's memory goes (its end), before
 * the (sub)transaction it was opened in commits, and whenever a call comes
 * under another resource owner or snapshot; when the transaction aborts, the
 * server releases what it holds and it is only forgotten. */
typedef struct Reader {
    const Source* source;
    MemoryContext memory; /* the call site's: the scan lives as long as it */
    bool open;
    Relation table, index;
    IndexScanDesc scan;
    TupleTableSlot* slot;
    int keyCount;
    ResourceOwner owner;
    Snapshot snapshot;
    SubTransactionId subtransaction;
    struct Reader *prev, *next; /* the open readers of the backend */
} Reader;

/* What one call site keeps between calls: names are looked up on its first
 * call in a query, and rights checked again whenever the user changes. */
typedef struct Sites {
    Oid checkedFor; /* the user whose rights were checked */
    Kind kind;
    Source title;    /* the document by its key */
    Source settled;  /* its settlements by (document, date) */
    Source currency; /* payables: the index (currency) by its key */
    Source rate;     /* payables: the index's rates by (index, date) */
    AttrNumber valor, cancelled, titleIndex;
    AttrNumber settledValue;
    AttrNumber localCurrency;
    AttrNumber rateValue;
    Reader titles, settlements, currencies, rates;
    MemoryContextCallback release;
    /* A report asks for the open amount of most documents at one date: once
     * it has asked for enough of them, the settlements up to that date are
     * read in one pass and summed by document. */
    AttrNumber settledKey, settledDay;
    Timestamp day;     /* the date the calls so far asked for */
    Snapshot snapshot; /* and the snapshot they read under */
    int64 calls;       /* calls at that date and snapshot */
    int64 threshold;   /* the calls after which every settlement is read */
    MemoryContext sumsMemory;
    HTAB* sums; /* document key -> SettledSum, up to `day` */
} Sites;

typedef struct SettledSum {
    int64 key;
    Datum sum; /* numeric, in sumsMemory */
} SettledSum;

static Oid relationIn(Oid schema, const char* name) {
    Oid oid = get_relname_relid(name, schema);
    if (!OidIsValid(oid))
        ereport(ERROR, (errcode(ERRCODE_UNDEFINED_TABLE),
                        errmsg("relation \"veska_fin.%s\" does not exist", name)));
    return oid;
}

/* The caller must be able to read the table, as the SQL function's query
 * would require: on the whole table or on each column read. */
static void checkSelect(Oid table, const char* name, const AttrNumber* columns, int count) {
    Oid user = GetUserId();
    if (pg_class_aclcheck(table, user, ACL_SELECT) == ACLCHECK_OK)
        return;
    for (int i = 0; i < count; ++i)
        if (pg_attribute_aclcheck(table, columns[i], user, ACL_SELECT) != ACLCHECK_OK)
            aclcheck_error(ACLCHECK_NO_PRIV, OBJECT_TABLE, name);
}

static AttrNumber column(Oid table, const char* name) {
    AttrNumber n = get_attnum(table, name);
    if (n == InvalidAttrNumber)
        ereport(ERROR,
                (errcode(ERRCODE_UNDEFINED_COLUMN), errmsg("column \"%s\" does not exist", name)));
    return n;
}

static Source source(Oid schema, const char* table, const char* index) {
    Source s;
    s.table = relationIn(schema, table);
    s.index = relationIn(schema, index);
    return s;
}

static void checkRights(Sites* s);
static void initReader(Reader* r, const Source* source, MemoryContext memory);
static void releaseSites(void* arg);

static Sites* sitesFor(FunctionCallInfo fcinfo, Kind kind) {
    Sites* s = (Sites*)fcinfo->flinfo->fn_extra;
    if (s) {
        if (s->checkedFor != GetUserId())
            checkRights(s);
        return s;
    }
    s = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(Sites));
    s->kind = kind;
    Oid schema = get_namespace_oid("veska_fin", false);
    s->title = source(schema, kKinds[kind].table, kKinds[kind].keyIndex);
    s->settled = source(schema, kKinds[kind].settled, kKinds[kind].settledIndex);
    s->valor = column(s->title.table, "valor");
    if (kKinds[kind].cancellable)
        s->cancelled = column(s->title.table, "data_cancelamento");
    s->settledValue = column(s->settled.table, "valor");
    s->settledKey = column(s->settled.table, kKinds[kind].key);
    s->settledDay = column(s->settled.table, "data");
    if (kind == Payable) {
        s->currency = source(schema, "indice", "indice_pkey");
        s->rate = source(schema, "cotacao_indice", "cotacao_indice_pkey");
        s->titleIndex = column(s->title.table, "codigo_indice");
        s->localCurrency = column(s->currency.table, "moeda_local");
        s->rateValue = column(s->rate.table, "valor");
    }
    checkRights(s);
    MemoryContext memory = fcinfo->flinfo->fn_mcxt;
    initReader(&s->titles, &s->title, memory);
    initReader(&s->settlements, &s->settled, memory);
    initReader(&s->currencies, &s->currency, memory);
    initReader(&s->rates, &s->rate, memory);
    s->release.func = releaseSites;
    s->release.arg = s;
    MemoryContextRegisterResetCallback(memory, &s->release);
    fcinfo->flinfo->fn_extra = s;
    return s;
}

/* The caller must be able to read every column the SQL version reads. */
static void checkRights(Sites* s) {
    const Kind kind = s->kind;
    AttrNumber titleColumns[4] = {column(s->title.table, kKinds[kind].key), s->valor};
    int count = 2;
    if (kKinds[kind].cancellable)
        titleColumns[count++] = s->cancelled;
    if (kind == Payable)
        titleColumns[count++] = s->titleIndex;
    checkSelect(s->title.table, kKinds[kind].table, titleColumns, count);
    AttrNumber settledColumns[3] = {column(s->settled.table, kKinds[kind].key),
                                    column(s->settled.table, "data"), s->settledValue};
    checkSelect(s->settled.table, kKinds[kind].settled, settledColumns, 3);
    if (kind == Payable) {
        AttrNumber currencyColumns[2] = {column(s->currency.table, "codigo_indice"),
                                         s->localCurrency};
        checkSelect(s->currency.table, "indice", currencyColumns, 2);
        AttrNumber rateColumns[3] = {column(s->rate.table, "codigo_indice"),
                                     column(s->rate.table, "data"), s->rateValue};
        checkSelect(s->rate.table, "cotacao_indice", rateColumns, 3);
    }
    s->checkedFor = GetUserId();
}

/* The readers open in this backend, to be closed or forgotten when their
 * (sub)transaction ends. */
static Reader* openReaders = NULL;

static void unlinkReader(Reader* r) {
    if (r->prev)
        r->prev->next = r->next;
    else
        openReaders = r->next;
    if (r->next)
        r->next->prev = r->prev;
    r->prev = r->next = NULL;
    r->open = false;
}

/* Ends the scan and lets the relations go under the resource owner that
 * holds them; the locks stay until the transaction ends, as the executor
 * keeps them. */
static void closeReader(Reader* r) {
    if (!r->open)
        return;
    ResourceOwner current = CurrentResourceOwner;
    MemoryContext old = MemoryContextSwitchTo(r->memory);
    CurrentResourceOwner = r->owner;
    index_endscan(r->scan);
    ExecDropSingleTupleTableSlot(r->slot);
    index_close(r->index, NoLock);
    table_close(r->table, NoLock);
    CurrentResourceOwner = current;
    MemoryContextSwitchTo(old);
    unlinkReader(r);
}

/* A reader in a transaction that is aborting: the server releases its pins
 * and relations itself. */
static void forgetReader(Reader* r) {
    if (r->open)
        unlinkReader(r);
}

static void endOfTransaction(XactEvent event, void* arg) {
    (void)arg;
    switch (event) {
    case XACT_EVENT_PRE_COMMIT:
    case XACT_EVENT_PARALLEL_PRE_COMMIT:
    case XACT_EVENT_PRE_PREPARE:
        while (openReaders)
            closeReader(openReaders);
        break;
    case XACT_EVENT_ABORT:
    case XACT_EVENT_PARALLEL_ABORT:
        while (openReaders)
            forgetReader(openReaders);
        break;
    default:
        break;
    }
}

static void endOfSubtransaction(SubXactEvent event, SubTransactionId id, SubTransactionId parent,
                                void* arg) {
    (void)parent;
    (void)arg;
    if (event != SUBXACT_EVENT_PRE_COMMIT_SUB && event != SUBXACT_EVENT_ABORT_SUB)
        return;
    Reader* r = openReaders;
    while (r) {
        Reader* next = r->next;
        if (r->subtransaction == id) {
            if (event == SUBXACT_EVENT_PRE_COMMIT_SUB)
                closeReader(r);
            else
                forgetReader(r);
        }
        r = next;
    }
}

void _PG_init(void);

void _PG_init(void) {
    RegisterXactCallback(endOfTransaction, NULL);
    RegisterSubXactCallback(endOfSubtransaction, NULL);
}

/* The call site's memory goes at the end of its query: its readers close
 * with it, or, when the transaction is aborting, are forgotten. */
static void releaseReaders(Reader* readers[], int count) {
    for (int i = 0; i < count; ++i) {
        if (IsTransactionState())
            closeReader(readers[i]);
        else
            forgetReader(readers[i]);
    }
}

static void releaseSites(void* arg) {
    Sites* s = (Sites*)arg;
    Reader* readers[] = {&s->titles, &s->settlements, &s->currencies, &s->rates};
    releaseReaders(readers, 4);
}

static void initReader(Reader* r, const Source* source, MemoryContext memory) {
    memset(r, 0, sizeof(*r));
    r->source = source;
    r->memory = memory;
}

/* Starts the reader's scan under `count` keys, opening it first when it is
 * not open for the current resource owner and snapshot. */
static void startScan(Reader* r, ScanKeyData* keys, int count) {
    Snapshot snapshot = GetActiveSnapshot();
    if (r->open &&
        (r->owner != CurrentResourceOwner || r->snapshot != snapshot || r->keyCount != count))
        closeReader(r);
    MemoryContext old = MemoryContextSwitchTo(r->memory);
    if (!r->open) {
        r->table = table_open(r->source->table, AccessShareLock);
        r->index = index_open(r->source->index, AccessShareLock);
        r->slot = table_slot_create(r->table, NULL);
        r->scan = index_beginscan(r->table, r->index, snapshot, count, 0);
        r->keyCount = count;
        r->owner = CurrentResourceOwner;
        r->snapshot = snapshot;
        r->subtransaction = GetCurrentSubTransactionId();
        r->open = true;
        r->prev = NULL;
        r->next = openReaders;
        if (openReaders)
            openReaders->prev = r;
        openReaders = r;
    }
    index_rescan(r->scan, keys, count, NULL, 0);
    MemoryContextSwitchTo(old);
}

/* Starts a scan for the rows whose first key column equals key and, when
 * `until` is given, whose second is on or before it. */
static void openReader(Reader* r, int64 key, const Timestamp* until) {
    ScanKeyData keys[2];
    ScanKeyInit(&keys[0], 1, BTEqualStrategyNumber, F_INT8EQ, Int64GetDatum(key));
    if (until)
        ScanKeyInit(&keys[1], 2, BTLessEqualStrategyNumber, F_TIMESTAMP_LE,
                    TimestampGetDatum(*until));
    startScan(r, keys, until ? 2 : 1);
}

/* The scan's next row; what the index's code keeps between rows lives in
 * the reader's memory, not in the caller's (which is reset row by row). */
static bool readNext(Reader* r, ScanDirection direction) {
    MemoryContext old = MemoryContextSwitchTo(r->memory);
    const bool found = index_getnext_slot(r->scan, direction, r->slot);
    MemoryContextSwitchTo(old);
    return found;
}

static Datum numericZero(void) {
    return NumericGetDatum(int64_to_numeric(0));
}

typedef enum Title { NoTitle, Cancelled, Open } Title;

/* Reads every settlement on or before `day` and sums them by document. */
static void sumSettlements(Sites* s, Timestamp day) {
    if (s->sumsMemory)
        MemoryContextReset(s->sumsMemory);
    else
        s->sumsMemory = AllocSetContextCreate(s->settlements.memory, "veska settled sums",
                                              ALLOCSET_DEFAULT_SIZES);
    HASHCTL ctl;
    memset(&ctl, 0, sizeof(ctl));
    ctl.keysize = sizeof(int64);
    ctl.entrysize = sizeof(SettledSum);
    ctl.hcxt = s->sumsMemory;
    s->sums = hash_create("veska settled sums", 1024, &ctl, HASH_ELEM | HASH_BLOBS | HASH_CONTEXT);

    Relation table = table_open(s->settled.table, AccessShareLock);
    TupleTableSlot* slot = table_slot_create(table, NULL);
    TableScanDesc scan = table_beginscan(table, GetActiveSnapshot(), 0, NULL);
    MemoryContext old = MemoryContextSwitchTo(s->sumsMemory);
    while (table_scan_getnextslot(scan, ForwardScanDirection, slot)) {
        bool isNull;
        Datum when = slot_getattr(slot, s->settledDay, &isNull);
        if (isNull || DatumGetTimestamp(when) > day)
            continue;
        Datum key = slot_getattr(slot, s->settledKey, &isNull);
        if (isNull)
            continue;
        Datum v = slot_getattr(slot, s->settledValue, &isNull);
        if (isNull)
            continue;
        const int64 document = DatumGetInt64(key);
        bool found;
        SettledSum* entry = hash_search(s->sums, &document, HASH_ENTER, &found);
        entry->sum = DirectFunctionCall2(numeric_add, found ? entry->sum : numericZero(), v);
    }
    MemoryContextSwitchTo(old);
    table_endscan(scan);
    ExecDropSingleTupleTableSlot(slot);
    table_close(table, NoLock);
}

/* The settlements of a document on or before `day`: from the sums once the
 * calls at that date have passed the threshold, else through the index. */
static Datum settledUntil(Sites* s, int64 title, Timestamp day) {
    Snapshot snapshot = GetActiveSnapshot();
    if (s->calls == 0 || s->day != day || s->snapshot != snapshot) {
        s->day = day;
        s->snapshot = snapshot;
        s->calls = 0;
        s->sums = NULL;
        /* a pass over the settlements costs about as much as a tenth of
         * their number of look-ups through the index */
        Relation table = table_open(s->settled.table, AccessShareLock);
        const float4 rows = table->rd_rel->reltuples;
        table_close(table, NoLock);
        s->threshold = Max(200, (int64)(rows / 10));
    }
    if (!s->sums && ++s->calls > s->threshold)
        sumSettlements(s, day);
    if (s->sums) {
        bool found;
        SettledSum* entry = hash_search(s->sums, &title, HASH_FIND, &found);
        return found ? entry->sum : numericZero();
    }
    Datum settled = numericZero();
    Reader* r = &s->settlements;
    openReader(r, title, &day);
    while (readNext(r, ForwardScanDirection)) {
        bool isNull;
        Datum v = slot_getattr(r->slot, s->settledValue, &isNull);
        if (!isNull)
            settled = DirectFunctionCall2(numeric_add, settled, v);
    }
    return settled;
}

/* round(valor - sum of the settlements on or before the date, 2), at least 0;
 * 0 for a title cancelled on or before the date (whose amount is final),
 * nothing for no such title.
 * With `titleIndex` the title's index code (NULL: none) is given back too. */
static Title openAmount(Sites* s, int64 title, Timestamp day, Datum* amount, Datum* titleIndex,
                        bool* noIndex) {
    Reader* r = &s->titles;
    openReader(r, title, NULL);
    if (!readNext(r, ForwardScanDirection))
        return NoTitle;
    bool isNull;
    if (s->cancelled != InvalidAttrNumber) {
        Datum cancelled = slot_getattr(r->slot, s->cancelled, &isNull);
        if (!isNull && DatumGetTimestamp(cancelled) <= day) {
            *amount = numericZero();
            return Cancelled;
        }
    }
    Datum valor = slot_getattr(r->slot, s->valor, &isNull);
    /* A title without a value has nothing open: greatest(0, NULL) is 0. */
    const bool noValue = isNull;
    if (!noValue)
        valor = datumCopy(valor, false, -1);
    if (titleIndex) {
        *titleIndex = slot_getattr(r->slot, s->titleIndex, noIndex);
    }
    if (noValue) {
        *amount = numericZero();
        return Open;
    }

    Datum settled = settledUntil(s, title, day);
    Datum open = DirectFunctionCall2(
        numeric_round, DirectFunctionCall2(numeric_sub, valor, settled), Int32GetDatum(2));
    /* greatest(0, x) gives its first argument on a tie: 0, not 0.00 */
    if (DatumGetInt32(DirectFunctionCall2(numeric_cmp, open, numericZero())) <= 0)
        open = numericZero();
    *amount = open;
    return Open;
}

/* The open amount of a receivable title or a cheque: NULL for no such
 * document, 0 once cancelled. */
static Datum openAmountOf(FunctionCallInfo fcinfo, Kind kind) {
    Sites* s = sitesFor(fcinfo, kind);
    int64 title = DatumGetInt64(DirectFunctionCall1(numeric_int8, PG_GETARG_DATUM(0)));
    Datum amount;
    if (openAmount(s, title, PG_GETARG_TIMESTAMP(1), &amount, NULL, NULL) == NoTitle)
        PG_RETURN_NULL();
    PG_RETURN_DATUM(amount);
}

/* veska_fin."pkg_titulo_receber.valor_aberto"(titulo numeric, dia timestamp) */
Datum veska_titulo_receber_valor_aberto(PG_FUNCTION_ARGS) {
    return openAmountOf(fcinfo, Receivable);
}

/* veska_fin."pkg_cheque_pre.valor_aberto"(cheque numeric, dia timestamp) */
Datum veska_cheque_pre_valor_aberto(PG_FUNCTION_ARGS) {
    return openAmountOf(fcinfo, Cheque);
}

/* The index's factor at the date: 1 for the local currency, else its last
 * rate on or before the date; false when there is none (no such index or no
 * rate yet). */
static bool indexFactor(Sites* s, int64 index, Timestamp day, Datum* factor) {
    bool isNull;
    openReader(&s->currencies, index, NULL);
    if (!readNext(&s->currencies, ForwardScanDirection))
        return false;
    Datum local = slot_getattr(s->currencies.slot, s->localCurrency, &isNull);
    if (!isNull && DatumGetInt64(local) == 1) {
        *factor = NumericGetDatum(int64_to_numeric(1));
        return true;
    }
    openReader(&s->rates, index, &day);
    bool found = readNext(&s->rates, BackwardScanDirection);
    if (found) {
        Datum v = slot_getattr(s->rates.slot, s->rateValue, &isNull);
        found = !isNull;
        if (found)
            *factor = datumCopy(v, false, -1);
    }
    return found;
}

/* veska_fin."pkg_titulo_pagar.valor_atualizado"(titulo numeric, dia timestamp) */
Datum veska_titulo_pagar_valor_atualizado(PG_FUNCTION_ARGS) {
    Sites* s = sitesFor(fcinfo, Payable);
    int64 title = DatumGetInt64(DirectFunctionCall1(numeric_int8, PG_GETARG_DATUM(0)));
    Timestamp day = PG_GETARG_TIMESTAMP(1);
    Datum amount, index = 0;
    bool noIndex = true;
    const Title state = openAmount(s, title, day, &amount, &index, &noIndex);
    if (state == NoTitle)
        PG_RETURN_NULL();
    if (state == Cancelled)
        PG_RETURN_DATUM(amount);
    Datum factor;
    if (noIndex)
        factor = NumericGetDatum(int64_to_numeric(1));
    else if (!indexFactor(s, DatumGetInt64(index), day, &factor))
        PG_RETURN_NULL();
    PG_RETURN_DATUM(DirectFunctionCall2(
        numeric_round, DirectFunctionCall2(numeric_mul, amount, factor), Int32GetDatum(2)));
}

/* --- The extended due date ---------------------------------------------- */

/* The business-day calendar veska_fin.dia_nao_util by (data, codigo_empresa):
 * for each day that is not a business day, the days to the next one, for
 * the nation (no company) and for each company with holidays of its own. */
typedef struct Calendar {
    Oid checkedFor;
    Source days;
    AttrNumber day, company, count;
    Reader reader;
    MemoryContextCallback release;
} Calendar;

static void releaseCalendar(void* arg) {
    Reader* readers[] = {&((Calendar*)arg)->reader};
    releaseReaders(readers, 1);
}

static Calendar* calendarFor(FunctionCallInfo fcinfo) {
    Calendar* c = (Calendar*)fcinfo->flinfo->fn_extra;
    if (!c) {
        c = MemoryContextAllocZero(fcinfo->flinfo->fn_mcxt, sizeof(Calendar));
        Oid schema = get_namespace_oid("veska_fin", false);
        c->days = source(schema, "dia_nao_util", "dia_nao_util_data_codigo_empresa_key");
        c->day = column(c->days.table, "data");
        c->company = column(c->days.table, "codigo_empresa");
        c->count = column(c->days.table, "dias");
        initReader(&c->reader, &c->days, fcinfo->flinfo->fn_mcxt);
        c->release.func = releaseCalendar;
        c->release.arg = c;
        MemoryContextRegisterResetCallback(fcinfo->flinfo->fn_mcxt, &c->release);
        fcinfo->flinfo->fn_extra = c;
    }
    if (c->checkedFor != GetUserId()) {
        AttrNumber columns[3] = {c->day, c->company, c->count};
        checkSelect(c->days.table, "dia_nao_util", columns, 3);
        c->checkedFor = GetUserId();
    }
    return c;
}

/* veska_fin."pkg_financeiro.vencimento_prorrogado"(empresa numeric, dia timestamp):
 * the day moved on by the company's calendar (its own row for the day, else
 * the nation's), or past a weekend when the day is in neither; the time of
 * day is kept. NULL for no day; no company follows the nation's calendar. */
Datum veska_vencimento_prorrogado(PG_FUNCTION_ARGS) {
    if (PG_ARGISNULL(1))
        PG_RETURN_NULL();
    Calendar* c = calendarFor(fcinfo);
    const Timestamp when = PG_GETARG_TIMESTAMP(1);
    if (TIMESTAMP_NOT_FINITE(when))
        PG_RETURN_TIMESTAMP(when);
    const bool anyCompany = !PG_ARGISNULL(0);
    const int64 company =
        anyCompany ? DatumGetInt64(DirectFunctionCall1(numeric_int8, PG_GETARG_DATUM(0))) : 0;
    /* date_trunc('day', when), and its Julian day */
    int64 days = when / USECS_PER_DAY;
    if (when % USECS_PER_DAY < 0)
        --days;
    const Timestamp day = days * USECS_PER_DAY;

    ScanKeyData key;
    ScanKeyInit(&key, 1, BTEqualStrategyNumber, F_TIMESTAMP_EQ, TimestampGetDatum(day));
    Reader* r = &c->reader;
    startScan(r, &key, 1);
    bool found = false, own = false, isNull;
    int32 move = 0;
    while (!own && readNext(r, ForwardScanDirection)) {
        Datum rowCompany = slot_getattr(r->slot, c->company, &isNull);
        const bool national = isNull;
        if (national || (anyCompany && DatumGetInt64(rowCompany) == company)) {
            Datum count = slot_getattr(r->slot, c->count, &isNull);
            if (!isNull) {
                move = DatumGetInt32(count);
                found = true;
                own = !national;
            }
        }
    }
    if (!found) {
        /* extract(isodow): Saturday to Monday, Sunday to Monday */
        const int weekday = j2day((int)(days + POSTGRES_EPOCH_JDATE)); /* 0 is Sunday */
        move = weekday == 6 ? 2 : weekday == 0 ? 1 : 0;
    }
    Interval shift = {.time = 0, .day = move, .month = 0};
    return DirectFunctionCall2(timestamp_pl_interval, TimestampGetDatum(when),
                               IntervalPGetDatum(&shift));
}
