// The library's version facts, kept in the binary (strings libmerrow.so shows
// them) but exported nowhere: the library exports its export list only.
namespace {

[[gnu::used]] constexpr char kMerrowVersionInfo[] =
    "FileDescription=PostgreSQL EasyAccess Library\0"
    "InternalName=libmerrow\0"
    "OriginalFilename=libmerrow.so\0"
    "ProductName=PostgreSQL\0"
    "FileVersion=7.1.0.0\0"
    "ProductVersion=7.1.0.0\0"
    "Language=U.S. English, Unicode";

}  // namespace
