#pragma once
// The manager's fixed texts and names. The dialog's own texts are in its
// resource, brannock.xrc; the text front draws the same ones from here.

namespace manager_texts {

inline constexpr const char* program_name = "brannock";
inline constexpr const char* mutex_name = "brannock";

// The data folder beside the manager's current directory (PGDATA when unset),
// and the server's process-id file in it.
inline constexpr const char* data_directory = "../data";
inline constexpr const char* pid_file = "../data/postmaster.pid";

// Server launcher and its options; the reset tool and its option.
inline constexpr const char* server_program = "postmaster";
inline constexpr const char* server_fallback_program = "postgres";
inline constexpr const char* server_options[] = {"-N16", "-B128", "-i"};
inline constexpr const char* reset_program = "pg_resetxlog";
inline constexpr const char* reset_fallback_program = "pg_resetwal";
inline constexpr const char* reset_option = "-f";

// Dialog resource 102.
inline constexpr const char* dialog_caption = "Brannock Version 0.1.9R";
inline constexpr const char* startup_label = "&Startup";
inline constexpr const char* cancel_label = "&Cancel";
inline constexpr const char* reset_label = "&ResetXlog";
inline constexpr const char* version_text =
    "PostgreSQL Version 7.1.3\nFor the windows native mode developer";
inline constexpr const char* precaution_title = "Precaution";
inline constexpr const char* precaution_lines[] = {
    "This doesn't have the function which is equal to standard product.",
    "It is likely to become covered with the fatal difficulty by the operation.",
    "Use it only with the purpose of the development.",
};

// Message boxes: failures carry the program's name as caption.
inline constexpr const char* thread_error = "Thread error";
inline constexpr const char* server_start_failed = "postmaster.exe couldn't start.";
inline constexpr const char* reset_question = "Resetting the xlog may cause data to be lost!";
inline constexpr const char* reset_question_caption = "May I really reset it?";

}  // namespace manager_texts
