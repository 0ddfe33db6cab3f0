// Which server the archive goes to, and what the console does when it cannot
// be reached: the reading is kept locally and the operator told what waits.

#include <gtest/gtest.h>

#include "archive/archive_keeper.h"
#include "archive/archive_server.h"
#include "archive/archive_test_model.h"
#include "model/console_state.h"
#include "support/recording_log.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace orti {
namespace {

TEST(ArchiveServer, TheCommandLineWinsAndPasswordsAreRefused) {
  const std::string none;
  struct Case {
    ServerSources sources;
    std::string chosen;
    bool refused;
  } cases[] = {
      {{std::nullopt, std::nullopt, "host=lab dbname=orti415"}, "host=lab dbname=orti415", false},
      {{std::nullopt, std::string("service=lab"), "host=ini"}, "service=lab", false},
      // An empty --server or variable turns the file's server off.
      {{std::string(), std::string("service=lab"), "host=ini"}, none, false},
      {{std::string("postgresql://lab/orti415"), std::string("x"), "y"},
       "postgresql://lab/orti415",
       false},
      {{std::nullopt, std::nullopt, "host=lab password=secret"}, "host=lab password=secret", true},
      {{std::string("postgresql://ivan:secret@lab/orti415"), std::nullopt, none},
       "postgresql://ivan:secret@lab/orti415",
       true},
      {{std::string("host='unclosed"), std::nullopt, none}, "host='unclosed", true},
  };
  for (const Case& c : cases) {
    const std::string chosen = ChooseServer(c.sources);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(!ServerRefusal(chosen).empty(), c.refused) << chosen;
  }
  EXPECT_NE(ServerRefusal("host=lab password=secret").find(".pgpass"), std::string::npos);
}

TEST(ArchiveServer, AnUnreachableServerKeepsTheReadingAndSaysWhatWaits) {
  test::TempDir dir;
  test::RecordingLog log;
  test::ScriptedDialogs dialogs;
  ArchiveKeeper keeper(dir.File("a.sqlite"), log, [&]() -> Dialogs& { return dialogs; });
  EXPECT_FALSE(keeper.SetServer("host=lab password=secret"));
  EXPECT_TRUE(keeper.Server().empty());
  // A socket folder that does not exist fails at once, as a switched-off server would.
  ASSERT_TRUE(keeper.SetServer("host=" + dir.File("none") + " dbname=orti415"));
  ASSERT_EQ(dialogs.Calls().size(), 1u);  // the refusal, said once
  log.lines.clear();

  auto model = test::SmallNotepad(2, 3);
  ConsoleState state;
  keeper.AddReading(*model, state);
  ASSERT_EQ(dialogs.Calls().size(), 2u);
  const std::string& message = dialogs.Calls()[1].text;
  EXPECT_NE(message.find("Ждут отправки измерений: 6;"), std::string::npos) << message;
  EXPECT_EQ(log.lines, std::vector<std::string>{message});
  ASSERT_NE(keeper.Store(), nullptr);
  EXPECT_EQ(keeper.Store()->Query({}).size(), 6u);

  // The history reads the local file, saying so.
  std::string notice;
  EXPECT_EQ(keeper.ViewStore(notice), keeper.Store());
  EXPECT_NE(notice.find("показан локальный архив"), std::string::npos);
}

}  // namespace
}  // namespace orti
