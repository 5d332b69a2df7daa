/*
 * Checks the SQLSTATE of a failed result and the encoding the server reported, and prints a hint
 * when both match, noting the connection in the session so that the hint is not repeated there.
 */
#include "terminal/core/sql_ascii_hint.h"

#include <cstring>

#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

namespace {

// The server's code for a byte its encoding has no character for.
constexpr const char* kCharacterNotInRepertoire = "22021";

}  // namespace

void explain_sql_ascii_refusal(ServerSession& session, const Reporter& reporter,
                               const PGresult* result) {
  PGconn* connection = session.connection.get();
  if (connection == nullptr || result == nullptr || session.sql_ascii_hint_given_to == connection)
    return;
  const char* encoding = PQparameterStatus(connection, "server_encoding");
  const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  if (encoding == nullptr || std::strcmp(encoding, "SQL_ASCII") != 0 || code == nullptr ||
      std::strcmp(code, kCharacterNotInRepertoire) != 0)
    return;
  // Recorded only after both tests pass, so an unrelated error earlier on the connection does not
  // use up the hint.
  session.sql_ascii_hint_given_to = connection;
  report_error(reporter,
               "このデータベースの符号化方式は SQL_ASCII です。SQL_ASCII のデータベースは"
               "符号化方式のないバイト列として文字を格納します。\\encoding SQL_ASCII とすると、"
               "バイトを変換せずにそのまま送信し表示します。\n");
}
