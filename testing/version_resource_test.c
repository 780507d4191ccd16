/* Reads back the version resource of each DLL and EXE named on the command
 * line, as Explorer and installers do, and checks it against the project
 * version given first: the fixed file and product version, and the strings
 * FileVersion, ProductVersion, ProductName, FileDescription, LegalCopyright
 * and OriginalFilename. Prints one line a file, then "N passed, N failed". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* Counts failed checks over the whole run. check_file compares it before and after its own checks
   to tell whether that one file passed. */
static int failures;

static void fail(const char* file, const char* what) {
    fprintf(stderr, "%s: %s\n", file, what);
    ++failures;
}

/* The string value `name` of the US English, Unicode block, or NULL. */
static const wchar_t* string_value(void* info, const wchar_t* name) {
    wchar_t path[128];
    swprintf(path, sizeof path / sizeof path[0], L"\\StringFileInfo\\040904B0\\%ls", name);
    wchar_t* value = NULL;
    UINT length = 0;
    /* The value points into info, so it is valid only until check_file frees that buffer. */
    if (!VerQueryValueW(info, path, (void**)&value, &length) || length == 0) return NULL;
    return value;
}

/* A NULL expected asks only that the string is there, as for FileDescription; otherwise the match
   is exact and case-sensitive. */
static void expect_string(const char* file, void* info, const wchar_t* name,
                          const wchar_t* expected) {
    const wchar_t* value = string_value(info, name);
    char what[256];
    if (value == NULL) {
        snprintf(what, sizeof what, "no %ls string", name);
        fail(file, what);
    } else if (expected != NULL && wcscmp(value, expected) != 0) {
        snprintf(what, sizeof what, "%ls is \"%ls\", expected \"%ls\"", name, value, expected);
        fail(file, what);
    }
}

/* The file's name without its directory, as a wide string. */
static void base_name(const char* path, wchar_t* out, size_t size) {
    const char* slash = strrchr(path, '/');
    const char* backslash = strrchr(path, '\\');
    /* The later separator wins, so "out/bin\a.dll" gives "a.dll"; a path with neither is taken
       whole. */
    if (backslash != NULL && (slash == NULL || backslash > slash)) slash = backslash;
    MultiByteToWideChar(CP_UTF8, 0, slash != NULL ? slash + 1 : path, -1, out, (int)size);
}

static int check_file(const char* file, const wchar_t* version, unsigned major, unsigned minor,
                      unsigned patch) {
    int before = failures;
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, file, -1, wide, MAX_PATH);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(wide, &ignored);
    /* Zero also comes back for a file that cannot be opened, so a wrong path is reported in the
       same way. */
    if (size == 0) {
        fail(file, "no version resource");
        return 0;
    }
    void* info = malloc(size);
    if (info == NULL || !GetFileVersionInfoW(wide, 0, size, info)) {
        fail(file, "the version resource cannot be read");
        /* free accepts NULL, so a failed malloc and a failed read can share this branch. */
        free(info);
        return 0;
    }
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    /* The order matters: fixed is read only once the query has succeeded and the block is known to
       be long enough. */
    if (!VerQueryValueW(info, L"\\", (void**)&fixed, &length) || length < sizeof *fixed ||
        fixed->dwSignature != 0xFEEF04BDu) {
        fail(file, "no fixed file information");
    } else {
        /* Two 16-bit parts share each DWORD: 2.5.1 gives ms 0x00020005 and ls 0x00010000, so the
           fourth part must be 0. */
        DWORD ms = (major << 16) | minor, ls = patch << 16;
        if (fixed->dwFileVersionMS != ms || fixed->dwFileVersionLS != ls)
            fail(file, "the fixed file version is not the project version");
        if (fixed->dwProductVersionMS != ms || fixed->dwProductVersionLS != ls)
            fail(file, "the fixed product version is not the project version");
    }
    wchar_t name[MAX_PATH];
    base_name(file, name, MAX_PATH);
    /* The strings must equal the whole argument, while the fixed versions use only its three
       parsed numbers: given 1.2.3-rc1, the strings need the suffix and the numbers do not. */
    expect_string(file, info, L"FileVersion", version);
    expect_string(file, info, L"ProductVersion", version);
    expect_string(file, info, L"ProductName", L"hostkit");
    expect_string(file, info, L"FileDescription", NULL);
    /* The name comes from the path given, so a file renamed after its build fails here. */
    expect_string(file, info, L"OriginalFilename", name);
    /* Only the first nine characters are compared, which leaves the rest of the line free. */
    const wchar_t* copyright = string_value(info, L"LegalCopyright");
    if (copyright == NULL || wcsncmp(copyright, L"Copyright", 9) != 0)
        fail(file, "no copyright line");
    if (failures == before) printf("%s: version %ls\n", file, version);
    free(info);
    return failures == before;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: version_resource_test MAJOR.MINOR.PATCH FILE...\n");
        return 2;
    }
    unsigned major = 0, minor = 0, patch = 0;
    if (sscanf(argv[1], "%u.%u.%u", &major, &minor, &patch) != 3) {
        fprintf(stderr, "version_resource_test: \"%s\" is no version\n", argv[1]);
        return 2;
    }
    wchar_t version[64];
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, version, 64);
    int passed = 0;
    /* Each call adds 1 or 0, so the totals count files, however many checks failed in one. */
    for (int i = 2; i < argc; ++i) passed += check_file(argv[i], version, major, minor, patch);
    printf("%d passed, %d failed\n", passed, argc - 2 - passed);
    return passed == argc - 2 ? 0 : 1;
}
