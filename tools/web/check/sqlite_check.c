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

  /* A file in emscripten's in-memory file system, through SQLite's unix VFS (its locks and
     journal), as the store keeps one: written in a transaction, closed, opened again, read. */
  int reread = 0;
  if (sqlite3_open_v2("/tmp/check.db", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) !=
          SQLITE_OK ||
      sqlite3_exec(db,
                   "PRAGMA synchronous = FULL; BEGIN; CREATE TABLE t (v INTEGER);"
                   "INSERT INTO t VALUES (5), (8); COMMIT;",
                   NULL, NULL, NULL) != SQLITE_OK)
    return fail(db, "file write");
  sqlite3_close(db);
  if (sqlite3_open_v2("/tmp/check.db", &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "SELECT sum(v) FROM t", -1, &st, NULL) != SQLITE_OK ||
      sqlite3_step(st) != SQLITE_ROW)
    return fail(db, "file read");
  reread = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);

  const int threadsafe = sqlite3_threadsafe();
  const int no_ext = sqlite3_compileoption_used("OMIT_LOAD_EXTENSION");
  printf(
      "sqlite: %s, sum=%d, serialized %lld bytes, file read back %d, threadsafe=%d, "
      "omit_load_extension=%d\n",
      sqlite3_libversion(), sum, (long long)size, reread, threadsafe, no_ext);
  return sum == 42 && size > 0 && reread == 13 && threadsafe == 0 && no_ext ? 0 : 1;
}
