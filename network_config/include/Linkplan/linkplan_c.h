#ifndef LINKPLAN_LINKPLAN_C_H
#define LINKPLAN_LINKPLAN_C_H

/**
 * \file
 * The C interface of Linkplan: the stable ABI of the library, for hosts in
 * any language and built with any compiler.
 *
 * Plain C: this header compiles as C11 and as C++ and declares every
 * function with C linkage under an undecorated name starting with
 * "linkplan_". On Windows every function uses the `__cdecl` calling
 * convention (`LINKPLAN_CALL`), which on x64 is the platform's one
 * convention; elsewhere the platform default.
 *
 * **Handles.** `linkplan_netcfg` holds a node's configuration (the C++
 * `Linkplan::NetCfg`), `linkplan_eth` one interface record and `linkplan_ip`
 * one address record, `linkplan_preview` the planned files of a write,
 * `linkplan_dropped` the lines a write would drop, `linkplan_ignored` the
 * parameter pieces that would do nothing and `linkplan_node_lock` a node
 * held exclusively. Each is made by a `..._create` or an accessor function
 * and released by its `..._free` function, which accepts NULL. Records
 * are shared as in the C++ model: a `linkplan_eth` taken from the interface
 * list is that list's record, so a change through it changes the model, and
 * it stays valid after the record leaves the list. A handle and the records
 * it shares are used by one thread at a time; separate models may be used
 * from separate threads.
 *
 * **Strings.** Every string passed in is NUL-terminated UTF-8 and is copied
 * before the call returns. Every string or byte array given out belongs to
 * the handle it was asked from and stays valid until the next call that
 * takes that handle, or until the handle is freed; copy it to keep it. The
 * `..._error` functions change nothing and do not count as calls. A string
 * handed to a callback is NUL-terminated UTF-8, valid during the call only.
 * Sizes and indexes are `size_t`; an index counts from 0.
 *
 * **Results.** Every function that can fail returns a `linkplan_status` and
 * writes its results through pointers only on `LINKPLAN_OK`. No C++
 * exception leaves the library. The message of the last call's failure
 * (empty after a success) is kept by the call's first handle argument and
 * read with its `..._error` function; a call without a handle argument, or
 * whose first handle is NULL, keeps it for the calling thread
 * (`linkplan_thread_error`). A message has the form "<function>: <what>",
 * such as "linkplan_netcfg_read: cfg is NULL" (at most 1023 bytes: a longer
 * one is cut and ends with "..."). A NULL pointer where one is needed, or an
 * index past the end of its list, is `LINKPLAN_INVALID_ARGUMENT`; memory
 * running out anywhere in a call, also in a write under way, is
 * `LINKPLAN_OUT_OF_MEMORY`, told without needing memory.
 */

#include <stddef.h>

/** \def LINKPLAN_C_API
 *  Marks a function of the C interface: exported by the library, imported
 *  from Linkplan.dll by hosts on Windows. */
/** \def LINKPLAN_CALL
 *  The calling convention of every function: `__cdecl` on Windows (on x64
 *  the platform's one convention), the platform default elsewhere. */
#if defined(_WIN32)
#if defined(Linkplan_EXPORTS)
#define LINKPLAN_C_API __declspec(dllexport)
#else
#define LINKPLAN_C_API __declspec(dllimport)
#endif
#define LINKPLAN_CALL __cdecl
#elif defined(__GNUC__)
#define LINKPLAN_C_API __attribute__((visibility("default")))
#define LINKPLAN_CALL
#else
#define LINKPLAN_C_API
#define LINKPLAN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Major version of the library this header belongs to. */
#define LINKPLAN_VERSION_MAJOR 1
/** Minor version of the library this header belongs to. */
#define LINKPLAN_VERSION_MINOR 2
/** Patch version of the library this header belongs to. */
#define LINKPLAN_VERSION_PATCH 0
/** The version as one number: major * 1000000 + minor * 1000 + patch. */
#define LINKPLAN_VERSION_NUMBER \
    (LINKPLAN_VERSION_MAJOR * 1000000 + LINKPLAN_VERSION_MINOR * 1000 + LINKPLAN_VERSION_PATCH)

/** What a call did. The values are fixed; new ones may be added. */
typedef enum linkplan_status {
    /** Done. */
    LINKPLAN_OK = 0,
    /** A file could not be read or written (the C++ operation returned
     *  false); the message names it and says why. For a
     *  node's lock: its directory or lock file could not be made or opened;
     *  the message names the lock file and says why. */
    LINKPLAN_FILE_FAILED = 1,
    /** The library refused the content, a parameter, a model value or the
     *  calling order (the C++ `Linkplan::Error`); the message is the
     *  error's, naming the file and line, the parameter and piece, or the
     *  interface and field. */
    LINKPLAN_REJECTED = 2,
    /** A NULL handle or pointer where one is needed, or an index past the
     *  end of its list. */
    LINKPLAN_INVALID_ARGUMENT = 3,
    /** Memory ran out (the C++ API raises it as a `Linkplan::Error` whose
     *  message ends with ": out of memory"); what the call changed before
     *  stays as the C++ operation leaves it. */
    LINKPLAN_OUT_OF_MEMORY = 4,
    /** Any other failure inside the library. */
    LINKPLAN_INTERNAL = 5,
    /** The node is held by another writer: its lock stayed taken for the
     *  whole wait. The message is the library's, naming the lock file. */
    LINKPLAN_BUSY = 6
} linkplan_status;

/** A node's network configuration and the operations on its files. */
typedef struct linkplan_netcfg linkplan_netcfg;
/** One Ethernet interface record, shared with the lists that hold it. */
typedef struct linkplan_eth linkplan_eth;
/** One address record, shared with the interfaces that hold it. */
typedef struct linkplan_ip linkplan_ip;
/** The files a write would produce, taken when it was made. */
typedef struct linkplan_preview linkplan_preview;
/** The lines of the script as read that a write would drop. */
typedef struct linkplan_dropped linkplan_dropped;
/** The pieces of parameter strings that would apply to nothing. */
typedef struct linkplan_ignored linkplan_ignored;
/** A node's exclusive lock, held until the handle is freed. */
typedef struct linkplan_node_lock linkplan_node_lock;

/**
 * Receives one line of debug output (a file failure) with \p context as
 * given to `linkplan_netcfg_set_debug_output`. \p line is NUL-terminated
 * UTF-8 of \p size bytes, valid during the call only. The function must
 * return normally and must not call the library with the model's handles.
 */
typedef void(LINKPLAN_CALL* linkplan_debug_fn)(void* context, const char* line, size_t size);

/**
 * Told once, with \p context as given to `linkplan_node_lock_create`, that
 * the lock is held by another writer and the call waits for it: \p line
 * names the lock file and the wait. \p line is NUL-terminated UTF-8 of
 * \p size bytes, valid during the call only. The function must return
 * normally and must not call the library with the model's handles; it may
 * free another `linkplan_node_lock`.
 */
typedef void(LINKPLAN_CALL* linkplan_wait_fn)(void* context, const char* line, size_t size);

/** The library's version number, `LINKPLAN_VERSION_NUMBER` of the header it
 *  was built with. */
LINKPLAN_C_API int LINKPLAN_CALL linkplan_version(void);

/** The message of the calling thread's last failed call without a handle
 *  argument (or with a NULL first handle); empty after a success. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_thread_error(void);

/** The name of \p status as the header spells it ("LINKPLAN_BUSY"), a
 *  static string; "LINKPLAN_UNKNOWN_STATUS" for a value the library does
 *  not know. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_status_name(linkplan_status status);

/* ---- The model ------------------------------------------------------ */

/** Makes a model in \p out: configuration directory from the environment
 *  variable INTIMECFG, else "C:\ProgramData\TenAsys\INtime\"; no interface
 *  list; debug output to the platform's channel.
 *
 *  \code
 *  linkplan_netcfg* cfg = NULL;
 *  if (linkplan_netcfg_create(&cfg) != LINKPLAN_OK) return 1;  // out of memory
 *  linkplan_netcfg_set_directory(cfg, "C:\\nodes\\");
 *  // ... read, change, write ...
 *  linkplan_netcfg_free(cfg);
 *  \endcode
 *
 *  The whole cycle as a program: examples/c/linkplan_c_example.c. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_create(linkplan_netcfg** out);
/** Releases \p cfg; the records taken from it stay valid. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_netcfg_free(linkplan_netcfg* cfg);
/** The message of the last call with \p cfg as first handle; empty after a
 *  success or for NULL. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_netcfg_error(const linkplan_netcfg* cfg);

/** The configuration directory in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_directory(linkplan_netcfg* cfg,
                                                                       const char** out);
/** Sets the configuration directory to \p directory, used as given (end it
 *  with a separator); touches no file. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_directory(linkplan_netcfg* cfg,
                                                                           const char* directory);
/** Sends every later debug line of \p cfg to \p fn with \p context; a NULL
 *  \p fn restores the platform's channel (syslog on Linux, the debugger
 *  output on Windows). */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_debug_output(linkplan_netcfg* cfg,
                                                                              linkplan_debug_fn fn,
                                                                              void* context);

/** Reads the node's netload.cfg into a new interface list, then the first
 *  interface's host and domain name from sysctl0.cfg.
 *  `LINKPLAN_FILE_FAILED` when the script cannot be read (model unchanged);
 *  `LINKPLAN_REJECTED` for a malformed line (what came before stays).
 *
 *  \code
 *  if (linkplan_netcfg_read(cfg, "NodeA") != LINKPLAN_OK)
 *      fprintf(stderr, "%s\n", linkplan_netcfg_error(cfg));  // file:line: what
 *  \endcode */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_read(linkplan_netcfg* cfg,
                                                                  const char* node);
/** Reads the host and domain name of \p eth (NULL allowed: then a name in
 *  the file is `LINKPLAN_REJECTED`) from the node's sysctl0.cfg;
 *  `LINKPLAN_FILE_FAILED` when it cannot be read. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_read_sysctl0(linkplan_netcfg* cfg,
                                                                          const char* node,
                                                                          linkplan_eth* eth);
/** Applies the \p count parameter strings of \p params in order
 *  ("driver:eth0;ipv4:...;netmask:...;dhcp:1;defaultroutev4:..." or
 *  "remove:eth0"), making the interface list if there is none. A NULL
 *  \p params is the absent array, which the library rejects.
 *  `LINKPLAN_REJECTED` for a bad piece; what earlier pieces did stays.
 *
 *  \code
 *  const char* params[] = {"driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0", "remove:ie1g2"};
 *  linkplan_status status = linkplan_netcfg_check_parameters(cfg, params, 2);
 *  \endcode */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_netcfg_check_parameters(linkplan_netcfg* cfg, const char* const* params, size_t count);
/** Writes the node's DHCP client files, sysctl0.cfg, sysctl.cfg and
 *  netload.cfg, each replaced atomically. \p remnant (may be NULL) becomes
 *  1 when the list holds an interface, else 0, also on
 *  `LINKPLAN_FILE_FAILED` (netload.cfg not written; other files as far as
 *  possible). `LINKPLAN_REJECTED`, before any file is touched, when there
 *  is no interface list or a value holds CR, LF or NUL.
 *
 *  \code
 *  int remnant = 0;
 *  if (linkplan_netcfg_write(cfg, "NodeA", &remnant) == LINKPLAN_OK && !remnant)
 *      puts("NodeA has no interface left");
 *  \endcode */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_write(linkplan_netcfg* cfg,
                                                                   const char* node, int* remnant);
/** Where the library reads and writes \p file (such as "netload.cfg") of
 *  \p node on this system, in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_node_file_path(linkplan_netcfg* cfg,
                                                                            const char* node,
                                                                            const char* file,
                                                                            const char** out);

/* ---- The node's lock ------------------------------------------------ */

/** The wait of the C++ API's lock by default (`Linkplan::kDefaultLockWait`)
 *  in milliseconds, for \p wait_ms of `linkplan_node_lock_create`. */
#define LINKPLAN_DEFAULT_LOCK_WAIT_MS 10000u

/** Locks \p node of \p cfg's configuration directory exclusively, in a new
 *  handle in \p out, for a writer that reads the node, changes it and
 *  writes it back: other writers that lock it wait until the handle is
 *  freed. The lock is the file ".linkplan.lock" in the node's etc
 *  directory (flock on Linux, the file held open without sharing on
 *  Windows), which a missing etc directory is created for; once held, the
 *  temporary files that killed writes left there are removed (a removal
 *  that fails goes to \p cfg's debug output). While another writer holds
 *  it, waits up to \p wait_ms milliseconds and tells \p on_wait (may be
 *  NULL) once with \p context. `LINKPLAN_BUSY` when the wait ran out,
 *  `LINKPLAN_FILE_FAILED` when the directory or the lock file cannot be
 *  made; the message is the library's, naming the lock file. The lock
 *  does not depend on \p cfg once taken.
 *
 *  \code
 *  linkplan_node_lock* lock = NULL;
 *  if (linkplan_node_lock_create(cfg, "NodeA", LINKPLAN_DEFAULT_LOCK_WAIT_MS, NULL, NULL, &lock) ==
 *      LINKPLAN_OK) {
 *      // read, change and write NodeA
 *      linkplan_node_lock_free(lock);
 *  }
 *  \endcode */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_node_lock_create(linkplan_netcfg* cfg, const char* node, unsigned int wait_ms,
                          linkplan_wait_fn on_wait, void* context, linkplan_node_lock** out);
/** Releases the lock and \p lock; the lock file stays. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_node_lock_free(linkplan_node_lock* lock);
/** The message of the last call with \p lock as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_node_lock_error(const linkplan_node_lock* lock);
/** Where the lock file lies on this system, in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_node_lock_path(linkplan_node_lock* lock,
                                                                     const char** out);
/** Whether taking the lock created the node's etc directory, in \p out: 1
 *  or 0. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_node_lock_created_directory(linkplan_node_lock* lock, int* out);

/* ---- The interface list --------------------------------------------- */

/** Whether \p cfg has an interface list (a read or the parameters made one)
 *  in \p out: 1 or 0. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_has_eth_list(linkplan_netcfg* cfg,
                                                                          int* out);
/** Gives \p cfg an empty interface list (\p present 1) or none (0); the
 *  records of the old list stay valid where they are held. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_reset_eth_list(linkplan_netcfg* cfg,
                                                                            int present);
/** The number of interfaces in \p out; 0 without a list. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_count(linkplan_netcfg* cfg,
                                                                       size_t* out);
/** A new handle in \p out to the list's record at \p index; free it with
 *  `linkplan_eth_free`. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_at(linkplan_netcfg* cfg,
                                                                    size_t index,
                                                                    linkplan_eth** out);
/** Inserts the record of \p eth before \p index (the count appends),
 *  making the list if there is none; the list shares the record. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_insert(linkplan_netcfg* cfg,
                                                                        size_t index,
                                                                        linkplan_eth* eth);
/** Removes the record at \p index from the list. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_eth_remove(linkplan_netcfg* cfg,
                                                                        size_t index);

/* ---- The model's other fields --------------------------------------- */

/** The sub-directory of a node that holds its files (`strEtc`, "etc\"
 *  unless set) in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_etc(linkplan_netcfg* cfg,
                                                                 const char** out);
/** Sets the sub-directory of a node that holds its files to \p etc, used as
 *  given in every later path (end it with a separator). */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_etc(linkplan_netcfg* cfg,
                                                                     const char* etc);
/** The file name of the start-up script (`strNet7CfgFile`, "netload.cfg"
 *  unless set) in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_script_file(linkplan_netcfg* cfg,
                                                                         const char** out);
/** Sets the file name of the start-up script that later reads and writes
 *  use to \p file. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_set_script_file(linkplan_netcfg* cfg,
                                                                             const char* file);
/** Whether \p cfg holds the lines of a script read (`aryNetload`; a read
 *  that raised holds them too), in \p present (1 or 0), and how many, in
 *  \p count (0 without); either pointer may be NULL. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_netload_count(linkplan_netcfg* cfg,
                                                                           int* present,
                                                                           size_t* count);
/** The line at \p index of the script read, without its line break, in
 *  \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_netcfg_netload_line(linkplan_netcfg* cfg,
                                                                          size_t index,
                                                                          const char** out);
/** The identity of the record that \p eth shares, in \p out: the same for
 *  every handle to that record while it lives, different for another
 *  record. For telling records apart; it points at nothing to use. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_identity(linkplan_eth* eth,
                                                                   const void** out);
/** The identity of the record that \p ip shares, in \p out, as
 *  `linkplan_eth_identity` gives it for interface records. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_identity(linkplan_ip* ip,
                                                                  const void** out);

/* ---- Interface records ---------------------------------------------- */

/** A new interface record named \p driver in \p out, in no list: no
 *  addresses, DHCP off, default route "0.0.0.0", no instance number, host
 *  and domain name derived from the computer's name. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_create(const char* driver,
                                                                 linkplan_eth** out);
/** Releases the handle \p eth; the record lives on where it is held. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_eth_free(linkplan_eth* eth);
/** The message of the last call with \p eth as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_eth_error(const linkplan_eth* eth);

/** The driver name in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_driver(linkplan_eth* eth,
                                                                 const char** out);
/** Sets the driver name. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_driver(linkplan_eth* eth,
                                                                     const char* driver);
/** Whether the record has an instance number (\p has: 1 or 0) and the
 *  number (\p value, 0 without one); either pointer may be NULL. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_instance(linkplan_eth* eth, int* has,
                                                                   unsigned char* value);
/** Sets the instance number to \p value (\p has 1) or removes it (0). */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_instance(linkplan_eth* eth, int has,
                                                                       unsigned char value);
/** The IPv4 default gateway in \p out; "0.0.0.0" means none. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_route_v4(linkplan_eth* eth,
                                                                   const char** out);
/** Sets the IPv4 default gateway, unchecked; "0.0.0.0" removes it. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_route_v4(linkplan_eth* eth,
                                                                       const char* route);
/** Whether the interface takes its address from DHCP, in \p out: 1 or 0. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_dhcp(linkplan_eth* eth, int* out);
/** Turns DHCP on (\p on non-zero) or off. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_dhcp(linkplan_eth* eth, int on);
/** The host name in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_host(linkplan_eth* eth, const char** out);
/** Sets the host name. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_host(linkplan_eth* eth,
                                                                   const char* host);
/** The domain name in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_domain(linkplan_eth* eth,
                                                                 const char** out);
/** Sets the domain name. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_set_domain(linkplan_eth* eth,
                                                                     const char* domain);

/** The number of addresses of \p eth in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_count(linkplan_eth* eth, size_t* out);
/** A new handle in \p out to the address record at \p index; free it with
 *  `linkplan_ip_free`. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_at(linkplan_eth* eth, size_t index,
                                                                linkplan_ip** out);
/** Inserts the record of \p ip before \p index (the count appends); the
 *  interface shares the record. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_insert(linkplan_eth* eth, size_t index,
                                                                    linkplan_ip* ip);
/** Removes the address at \p index. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_eth_ip_remove(linkplan_eth* eth,
                                                                    size_t index);

/* ---- Address records ------------------------------------------------ */

/** A new IPv4 address record in \p out: address \p ip4, net mask
 *  \p netmask, both text, unchecked. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_create_v4(const char* ip4,
                                                                   const char* netmask,
                                                                   linkplan_ip** out);
/** A new IPv6 address record in \p out: address \p ip6 with prefix length
 *  \p prefix, unchecked. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_create_v6(const char* ip6,
                                                                   unsigned char prefix,
                                                                   linkplan_ip** out);
/** Releases the handle \p ip; the record lives on where it is held. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_ip_free(linkplan_ip* ip);
/** The message of the last call with \p ip as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_ip_error(const linkplan_ip* ip);

/** The IPv4 address in \p out; empty for an IPv6 record. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_ip4(linkplan_ip* ip, const char** out);
/** Sets the IPv4 address, unchecked. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_ip4(linkplan_ip* ip, const char* ip4);
/** The IPv6 address in \p out; empty for an IPv4 record. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_ip6(linkplan_ip* ip, const char** out);
/** Sets the IPv6 address, unchecked; a non-empty one makes the record IPv6. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_ip6(linkplan_ip* ip, const char* ip6);
/** The IPv6 prefix length in \p out; 0 for an IPv4 record. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_prefix(linkplan_ip* ip,
                                                                unsigned char* out);
/** Sets the IPv6 prefix length, unchecked. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_prefix(linkplan_ip* ip,
                                                                    unsigned char prefix);
/** The IPv4 net mask in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_netmask(linkplan_ip* ip, const char** out);
/** Sets the IPv4 net mask, unchecked. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ip_set_netmask(linkplan_ip* ip,
                                                                     const char* netmask);

/* ---- What the parameters and a write would do ----------------------- */

/** The files that `linkplan_netcfg_write(cfg, node, ...)` would write now,
 *  in its order (DHCP client files, sysctl0.cfg, sysctl.cfg, netload.cfg
 *  last), in a new handle in \p out. Reads and writes nothing;
 *  `LINKPLAN_REJECTED` where the write would be. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_create(linkplan_netcfg* cfg,
                                                                     const char* node,
                                                                     linkplan_preview** out);
/** Releases \p preview. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_preview_free(linkplan_preview* preview);
/** The message of the last call with \p preview as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_preview_error(const linkplan_preview* preview);
/** The number of planned files in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_count(linkplan_preview* preview,
                                                                    size_t* out);
/** The planned file at \p index: where it lies on this system (\p path,
 *  UTF-8) and the bytes it would get (\p content, \p size bytes, in the
 *  file's own encoding; a NUL follows them). Any out pointer may be NULL. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_preview_file(linkplan_preview* preview,
                                                                   size_t index, const char** path,
                                                                   const char** content,
                                                                   size_t* size);

/** The lines of the script as last read into \p cfg that the script written
 *  from the model now would not hold (comments, commands of other tools,
 *  lines no rule recognises), in a new handle in \p out; none when nothing
 *  was read or there is no interface list. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_create(linkplan_netcfg* cfg,
                                                                     linkplan_dropped** out);
/** Releases \p dropped. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_dropped_free(linkplan_dropped* dropped);
/** The message of the last call with \p dropped as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_dropped_error(const linkplan_dropped* dropped);
/** The number of dropped lines in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_count(linkplan_dropped* dropped,
                                                                    size_t* out);
/** The dropped line at \p index: its 1-based line number in the script
 *  (\p number) and its text without the line break (\p text). Either out
 *  pointer may be NULL. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_dropped_line(linkplan_dropped* dropped,
                                                                   size_t index, size_t* number,
                                                                   const char** text);

/** The pieces of the \p count parameter strings of \p params that
 *  `linkplan_netcfg_check_parameters` would apply to nothing, in order, in
 *  a new handle in \p out: parameter strings that begin with neither
 *  "driver" nor "remove", pieces whose keyword is none of "driver", "ipv4",
 *  "netmask", "dhcp" and "defaultroutev4" (letter case counts), "netmask"
 *  pieces before any "ipv4" piece, and the pieces of a removal parameter
 *  after its first (or its first, when that is not exactly "remove").
 *  Looks at the strings alone; a NULL \p params with \p count 0 has none. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_create(const char* const* params,
                                                                     size_t count,
                                                                     linkplan_ignored** out);
/** Releases \p ignored. */
LINKPLAN_C_API void LINKPLAN_CALL linkplan_ignored_free(linkplan_ignored* ignored);
/** The message of the last call with \p ignored as first handle. */
LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_ignored_error(const linkplan_ignored* ignored);
/** The number of ignored pieces in \p out. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_count(linkplan_ignored* ignored,
                                                                    size_t* out);
/** The ignored piece at \p index: the 1-based position of its parameter
 *  string in the array (\p parameter, as the library's messages count),
 *  the piece as given (\p piece; the whole string when it is ignored as a
 *  whole) and why it does nothing, for a person (\p reason). Any out
 *  pointer may be NULL. */
LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_ignored_piece(linkplan_ignored* ignored,
                                                                    size_t index, size_t* parameter,
                                                                    const char** piece,
                                                                    const char** reason);

#ifdef __cplusplus
}
#endif

#endif
