/* The cash-flow report library's exports, for the host ERP.
 *
 * Calling order: load the library; DBSync; any number of
 * Ex_F_RFluxoCaixaDorvel; LibExit; unload. DBSync may be repeated. No export
 * may be called after LibExit (such a call does nothing).
 *
 * Errors: no export lets an error escape into the caller. An error raised
 * inside an export goes to the library's application error handling: after
 * DBSync that is the error dialog, which shows the database's wording of the
 * message; before it, the platform's default error box. The export then
 * returns normally.
 *
 * The library needs the host's QApplication. When the library is loaded into a
 * process that already has one, its start-up runs at load; otherwise at the
 * first export call.
 */
#ifndef FLUXOCAIXA_H
#define FLUXOCAIXA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FLUXOCAIXA_EXPORT __attribute__((visibility("default")))

/* Adopts the host's open database: `database` is the address of the host's
 * veska::data::DbHandle (the handle of its database component, which must
 * belong to the session "Default"). The first and third arguments are not read. */
FLUXOCAIXA_EXPORT void DBSync(uintptr_t unused1, uintptr_t database, uintptr_t unused3);

/* Opens the cash-flow report window; `modal` non-zero shows it modally and
 * returns when it closes, zero shows it and returns at once. The first
 * argument is not read. */
FLUXOCAIXA_EXPORT void Ex_F_RFluxoCaixaDorvel(uintptr_t unused, uint8_t modal);

/* Releases the library's global objects. */
FLUXOCAIXA_EXPORT void LibExit(void);

typedef void (*DBSyncFn)(uintptr_t, uintptr_t, uintptr_t);
typedef void (*Ex_F_RFluxoCaixaDorvelFn)(uintptr_t, uint8_t);
typedef void (*LibExitFn)(void);

#ifdef __cplusplus
}
#endif

#endif
