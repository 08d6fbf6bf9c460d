#pragma once
// The message boxes the code under test asks for, answered with OK and their
// texts kept in order, as a person who reads each one and confirms it:
//
//   recordMessageBoxes(messages);     // in SetUp
//   ...
//   EXPECT_EQ(messages, QStringList{"Relatório exportado com sucesso"});
//   Application::instance().messageBoxHandler = nullptr;   // in TearDown
#include "platform/app/application.h"

#include <QStringList>

namespace veska::test {

inline void recordMessageBoxes(QStringList& texts) {
    app::Application::instance().messageBoxHandler = [&texts](const app::MessageRequest& r) {
        texts << r.text;
        return app::Ok;
    };
}

} // namespace veska::test
