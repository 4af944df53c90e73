/* An in-memory database: a table written and read back; the library's options checked. */
#include <sqlite3.h>
#include <stdio.h>

static int fail(sqlite3* db, const char* what) {
  fprintf(stderr, "sqlite: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
  return 1;
}

int main(void) {
  sqlite3* db = NULL;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return fail(db, "open");
  if (sqlite3_exec(db,
                   "CREATE TABLE kv (k TEXT PRIMARY KEY, v INTEGER) WITHOUT ROWID;"
                   "INSERT INTO kv VALUES ('a', 1), ('b', 41);",
                   NULL, NULL, NULL) != SQLITE_OK)
    return fail(db, "write");
  sqlite3_stmt* st = NULL;
  if (sqlite3_prepare_v2(db, "SELECT sum(v) FROM kv", -1, &st, NULL) != SQLITE_OK)
    return fail(db, "prepare");
  if (sqlite3_step(st) != SQLITE_ROW) return fail(db, "step");
  const int sum = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);

  /* The store keeps its bytes through serialize/deserialize (no file system needed). */
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  sqlite3_free(bytes);
  sqlite3_close(db);

  const int threadsafe = sqlite3_threadsafe();
  const int no_ext = sqlite3_compileoption_used("OMIT_LOAD_EXTENSION");
  printf("sqlite: %s, sum=%d, serialized %lld bytes, threadsafe=%d, omit_load_extension=%d\n",
         sqlite3_libversion(), sum, (long long)size, threadsafe, no_ext);
  return sum == 42 && size > 0 && threadsafe == 0 && no_ext ? 0 : 1;
}
