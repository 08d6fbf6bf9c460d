#pragma once
// The library loaded into the test process as the host loads it: a fresh ERP
// database with the host's own connection (VESKA_HOST) open, libfluxocaixa.so
// opened with dlopen and its three exports found, and the message boxes
// recorded. Loading, DBSync and LibExit change process-wide state, so a suite
// that loads the library more than once needs a process per test.
//
//   class MyTest : public veska::test::LoadedLibraryTest {};
//   TEST_F(MyTest, SyncTakesTheHostsRows) {
//       veska::test::addHostSessionRow("*BDE*LANGUAGE", "2", 1);
//       sync();
//       EXPECT_EQ(dataBase()->params(), QStringList{"LANGUAGE=2"});
//   }
#include "host/fluxocaixa.h"
#include "platform/data/database.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/messageboxes.h"

#include <QStringList>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>

namespace veska::test {

class LoadedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No installation settings: the library runs on what the host gives it.
        qputenv("VESKA_SETTINGS", "/nonexistent/veska.ini");
        host = erp.component("VESKA_HOST");
        host->open();
        library = dlopen(VESKA_BINARY_DIR "/bin/libfluxocaixa.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
        openReport =
            reinterpret_cast<Ex_F_RFluxoCaixaDorvelFn>(dlsym(library, "Ex_F_RFluxoCaixaDorvel"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
        ASSERT_TRUE(dbSync && openReport && libExit);
        recordMessageBoxes(messages);
    }

    // DBSync with the host's connection, as the host calls it.
    void sync() { dbSync(0, reinterpret_cast<uintptr_t>(host->handle()), 0); }
    // The library's Database1, once DBSync has made it.
    static data::Database* dataBase() {
        return data::Session::defaultSession().findDatabase("Data_Base");
    }

    ErpDatabase erp;
    std::unique_ptr<data::Database> host;
    void* library = nullptr;
    DBSyncFn dbSync = nullptr;
    Ex_F_RFluxoCaixaDorvelFn openReport = nullptr;
    LibExitFn libExit = nullptr;
    QStringList messages;
};

} // namespace veska::test
