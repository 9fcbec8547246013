// SQLite is loaded by the first services database opened, not at start. This
// program links only the services back end, so the library is in the process
// only once the back end has opened it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "services/services_db.h"
#include "support/temp_dir.h"

namespace {

bool SqliteLoaded() {
  void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

TEST(SqliteLibrary, IsLoadedByTheFirstDatabaseOpenedAndWorksThrough) {
  TempDir dir;
  const services::ServicesDb db(dir / "services.db");
  EXPECT_FALSE(db.RememberedAccount()) << "no database yet";
  EXPECT_FALSE(SqliteLoaded()) << "asking about a database that is not there loads nothing";
  const services::Account account = db.SignIn("Mina", "player-1");
  EXPECT_TRUE(SqliteLoaded());
  const std::optional<services::Account> remembered = db.RememberedAccount();
  ASSERT_TRUE(remembered);
  EXPECT_EQ(remembered->playerId, account.playerId);
  EXPECT_EQ(remembered->displayName, "Mina");
}

}  // namespace
