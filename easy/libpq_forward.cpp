// The libpq entries of the export list. The library links libpq.so, and each
// entry here forwards to the same entry of libpq, looked up once in libpq's own
// symbol scope: a plain call by name would bind back to the forwarder.
#include <libpq-fe.h>
// libpq's internal header is plain C and expects this attribute macro from its build.
#define pg_attribute_printf(format_index, first_argument)
extern "C" {
#include <internal/pqexpbuffer.h>
}

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

void* libpq_handle() {
  // Already loaded as the library's dependency; this only takes a handle to it.
  static void* const handle = dlopen(MERROW_LIBPQ_SONAME, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

template <typename Function>
Function* libpq_entry(const char* name) {
  void* const handle = libpq_handle();
  void* const entry = handle != nullptr ? dlsym(handle, name) : nullptr;
  if (entry == nullptr) {
    const char* reason = dlerror();
    std::fprintf(stderr, "libmerrow: libpq entry %s not found: %s\n", name,
                 reason != nullptr ? reason : "");
    std::abort();
  }
  return reinterpret_cast<Function*>(entry);
}

}  // namespace

// The definition must match libpq's declaration: a C function cannot be overloaded.
#define MERROW_FORWARD(result, name, parameters, arguments)                  \
  extern "C" result name parameters {                                        \
    static decltype(name)* const entry = libpq_entry<decltype(name)>(#name); \
    return entry arguments;                                                  \
  }

// Connecting.
MERROW_FORWARD(PGconn*, PQconnectdb, (const char* conninfo), (conninfo))
MERROW_FORWARD(PGconn*, PQsetdbLogin,
               (const char* pghost, const char* pgport, const char* pgoptions, const char* pgtty,
                const char* dbName, const char* login, const char* pwd),
               (pghost, pgport, pgoptions, pgtty, dbName, login, pwd))
MERROW_FORWARD(PQconninfoOption*, PQconndefaults, (), ())
MERROW_FORWARD(void, PQfinish, (PGconn * conn), (conn))
MERROW_FORWARD(void, PQreset, (PGconn * conn), (conn))
MERROW_FORWARD(int, PQrequestCancel, (PGconn * conn), (conn))
MERROW_FORWARD(void, PQconninfoFree, (PQconninfoOption * connOptions), (connOptions))

// Connection properties.
MERROW_FORWARD(char*, PQdb, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQuser, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQpass, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQhost, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQport, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQtty, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQoptions, (const PGconn* conn), (conn))
MERROW_FORWARD(ConnStatusType, PQstatus, (const PGconn* conn), (conn))
MERROW_FORWARD(char*, PQerrorMessage, (const PGconn* conn), (conn))
MERROW_FORWARD(int, PQsocket, (const PGconn* conn), (conn))
MERROW_FORWARD(int, PQbackendPID, (const PGconn* conn), (conn))
MERROW_FORWARD(int, PQclientEncoding, (const PGconn* conn), (conn))

// Tracing and notices.
MERROW_FORWARD(void, PQtrace, (PGconn * conn, FILE* debug_port), (conn, debug_port))
MERROW_FORWARD(void, PQuntrace, (PGconn * conn), (conn))
MERROW_FORWARD(PQnoticeProcessor, PQsetNoticeProcessor,
               (PGconn * conn, PQnoticeProcessor proc, void* arg), (conn, proc, arg))

// Queries and notifications.
MERROW_FORWARD(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
MERROW_FORWARD(PGnotify*, PQnotifies, (PGconn * conn), (conn))
MERROW_FORWARD(int, PQsendQuery, (PGconn * conn, const char* query), (conn, query))
MERROW_FORWARD(PGresult*, PQgetResult, (PGconn * conn), (conn))
MERROW_FORWARD(int, PQisBusy, (PGconn * conn), (conn))
MERROW_FORWARD(int, PQconsumeInput, (PGconn * conn), (conn))

// Copy data.
MERROW_FORWARD(int, PQgetline, (PGconn * conn, char* string, int length), (conn, string, length))
MERROW_FORWARD(int, PQputline, (PGconn * conn, const char* string), (conn, string))
MERROW_FORWARD(int, PQgetlineAsync, (PGconn * conn, char* buffer, int bufsize),
               (conn, buffer, bufsize))
MERROW_FORWARD(int, PQputnbytes, (PGconn * conn, const char* buffer, int nbytes),
               (conn, buffer, nbytes))
MERROW_FORWARD(int, PQendcopy, (PGconn * conn), (conn))

// Fast path.
MERROW_FORWARD(PGresult*, PQfn,
               (PGconn * conn, int fnid, int* result_buf, int* result_len, int result_is_int,
                const PQArgBlock* args, int nargs),
               (conn, fnid, result_buf, result_len, result_is_int, args, nargs))

// Results.
MERROW_FORWARD(ExecStatusType, PQresultStatus, (const PGresult* res), (res))
MERROW_FORWARD(int, PQntuples, (const PGresult* res), (res))
MERROW_FORWARD(int, PQnfields, (const PGresult* res), (res))
MERROW_FORWARD(int, PQbinaryTuples, (const PGresult* res), (res))
MERROW_FORWARD(char*, PQfname, (const PGresult* res, int field_num), (res, field_num))
MERROW_FORWARD(int, PQfnumber, (const PGresult* res, const char* field_name), (res, field_name))
MERROW_FORWARD(Oid, PQftype, (const PGresult* res, int field_num), (res, field_num))
MERROW_FORWARD(int, PQfsize, (const PGresult* res, int field_num), (res, field_num))
MERROW_FORWARD(int, PQfmod, (const PGresult* res, int field_num), (res, field_num))
MERROW_FORWARD(char*, PQcmdStatus, (PGresult * res), (res))
MERROW_FORWARD(char*, PQoidStatus, (const PGresult* res), (res))
MERROW_FORWARD(char*, PQcmdTuples, (PGresult * res), (res))
MERROW_FORWARD(char*, PQgetvalue, (const PGresult* res, int tup_num, int field_num),
               (res, tup_num, field_num))
MERROW_FORWARD(int, PQgetlength, (const PGresult* res, int tup_num, int field_num),
               (res, tup_num, field_num))
MERROW_FORWARD(int, PQgetisnull, (const PGresult* res, int tup_num, int field_num),
               (res, tup_num, field_num))
MERROW_FORWARD(void, PQclear, (PGresult * res), (res))
MERROW_FORWARD(PGresult*, PQmakeEmptyPGresult, (PGconn * conn, ExecStatusType status),
               (conn, status))
MERROW_FORWARD(char*, PQresStatus, (ExecStatusType status), (status))
MERROW_FORWARD(char*, PQresultErrorMessage, (const PGresult* res), (res))
MERROW_FORWARD(Oid, PQoidValue, (const PGresult* res), (res))

// Printing.
MERROW_FORWARD(void, PQprint, (FILE * fout, const PGresult* res, const PQprintOpt* ps),
               (fout, res, ps))
MERROW_FORWARD(void, PQdisplayTuples,
               (const PGresult* res, FILE* fp, int fillAlign, const char* fieldSep, int printHeader,
                int quiet),
               (res, fp, fillAlign, fieldSep, printHeader, quiet))
MERROW_FORWARD(void, PQprintTuples,
               (const PGresult* res, FILE* fout, int PrintAttNames, int TerseOutput, int colWidth),
               (res, fout, PrintAttNames, TerseOutput, colWidth))

// Large objects.
MERROW_FORWARD(int, lo_open, (PGconn * conn, Oid lobjId, int mode), (conn, lobjId, mode))
MERROW_FORWARD(int, lo_close, (PGconn * conn, int fd), (conn, fd))
MERROW_FORWARD(int, lo_read, (PGconn * conn, int fd, char* buf, size_t len), (conn, fd, buf, len))
MERROW_FORWARD(int, lo_write, (PGconn * conn, int fd, const char* buf, size_t len),
               (conn, fd, buf, len))
MERROW_FORWARD(int, lo_lseek, (PGconn * conn, int fd, int offset, int whence),
               (conn, fd, offset, whence))
MERROW_FORWARD(Oid, lo_creat, (PGconn * conn, int mode), (conn, mode))
MERROW_FORWARD(int, lo_tell, (PGconn * conn, int fd), (conn, fd))
MERROW_FORWARD(int, lo_unlink, (PGconn * conn, Oid lobjId), (conn, lobjId))
MERROW_FORWARD(Oid, lo_import, (PGconn * conn, const char* filename), (conn, filename))
MERROW_FORWARD(int, lo_export, (PGconn * conn, Oid lobjId, const char* filename),
               (conn, lobjId, filename))

// Multibyte encoding.
MERROW_FORWARD(int, PQmblen, (const char* s, int encoding), (s, encoding))
MERROW_FORWARD(int, PQenv2encoding, (), ())

// Expandable string buffer.
MERROW_FORWARD(PQExpBuffer, createPQExpBuffer, (), ())
MERROW_FORWARD(void, initPQExpBuffer, (PQExpBuffer str), (str))
MERROW_FORWARD(void, destroyPQExpBuffer, (PQExpBuffer str), (str))
MERROW_FORWARD(void, termPQExpBuffer, (PQExpBuffer str), (str))
MERROW_FORWARD(void, resetPQExpBuffer, (PQExpBuffer str), (str))
MERROW_FORWARD(void, appendPQExpBufferStr, (PQExpBuffer str, const char* data), (str, data))
MERROW_FORWARD(void, appendPQExpBufferChar, (PQExpBuffer str, char ch), (str, ch))
MERROW_FORWARD(void, appendBinaryPQExpBuffer, (PQExpBuffer str, const char* data, size_t datalen),
               (str, data, datalen))

// The result-status names. libpq reads this table through the dynamic symbol
// table too (its PQresStatus binds to the first definition, this one), so it
// holds every status of this libpq, the first eight in their historic order.
extern "C" char* const pgresStatus[] = {
    const_cast<char*>("PGRES_EMPTY_QUERY"),    const_cast<char*>("PGRES_COMMAND_OK"),
    const_cast<char*>("PGRES_TUPLES_OK"),      const_cast<char*>("PGRES_COPY_OUT"),
    const_cast<char*>("PGRES_COPY_IN"),        const_cast<char*>("PGRES_BAD_RESPONSE"),
    const_cast<char*>("PGRES_NONFATAL_ERROR"), const_cast<char*>("PGRES_FATAL_ERROR"),
    const_cast<char*>("PGRES_COPY_BOTH"),      const_cast<char*>("PGRES_SINGLE_TUPLE"),
    const_cast<char*>("PGRES_PIPELINE_SYNC"),  const_cast<char*>("PGRES_PIPELINE_ABORTED"),
};
static_assert(std::size(pgresStatus) == PGRES_PIPELINE_ABORTED + 1,
              "one name for every status of this libpq");
