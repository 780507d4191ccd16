#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/
(run from anywhere; existing seeds are overwritten).

The files named by a SHA-1 come from long runs: inputs that reached code the
seeds did not, minimised with -merge=1 -use_counters=0 -max_len=128. This
script leaves them alone."""
import pathlib

here = pathlib.Path(__file__).resolve().parent
sample = (here.parent / "examples/node/etc/netload.cfg").read_bytes()

def put(target, name, data):
    d = here / "corpus" / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)

def encodings(text):
    """The text in every encoding the reader accepts."""
    return {
        "ansi": text.encode("cp1252", errors="replace"),
        "utf8bom": b"\xef\xbb\xbf" + text.encode("utf-8"),
        "utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
        "utf16be": b"\xfe\xff" + text.encode("utf-16-be"),
        "utf32le": b"\xff\xfe\x00\x00" + text.encode("utf-32-le"),
        "utf32be": b"\x00\x00\xfe\xff" + text.encode("utf-32-be"),
    }

script = sample.decode("cp1252")
small = ("istack.rta -i eth0 eth1\r\n"
         "ifconfig.rta eth0 inet 10.0.0.2 netmask 255.0.0.0 add\r\n"
         "ifconfig.rta eth1 inet6 fe80::2 prefixlen +064 add\r\n"
         "dhclient.rta -c /etc/eth1.dhc eth1\r\n"
         "route.rta -q add default 10.0.0.1\r\n"
         "route.rta -q add default \r\n")
for name, data in encodings(script).items():
    put("linkplan_script_roundtrip", "sample-" + name, data)
for name, data in encodings(small.replace("eth0", "\u00e9th0")).items():
    put("linkplan_script_roundtrip", "small-" + name, data)
put("linkplan_script_roundtrip", "lf", small.replace("\r\n", "\n").encode())
put("linkplan_script_roundtrip", "cr", small.replace("\r\n", "\r").encode())
put("linkplan_script_roundtrip", "case", small.upper().encode())
put("linkplan_script_roundtrip", "short-lines",
    b"istack.rta -i a\r\nifconfig.rta a inet6 x prefixlen\r\nroute.rta -q add\r\n"
    b"dhclient.rta -c\r\n")
put("linkplan_script_roundtrip", "ansi-high", bytes(range(0x80, 0x100)) + b"\r\n")

sysctl0 = "kern.hostname=rtnode\nkern.domainname=lab.example\n\r\n"
for name, data in encodings(sysctl0).items():
    put("linkplan_sysctl0", name, data)
put("linkplan_sysctl0", "utf8-names",
    "kern.hostname=kn\u00f6del\nkern.domainname=\u00e4.example\n\r\n".encode())
put("linkplan_sysctl0", "ansi-names",
    "kern.hostname=kn\u00f6del\nkern.domainname=\u00e4.example\n\r\n".encode("cp1252"))
put("linkplan_sysctl0", "comments",
    b"#kern.hostname=x\r\nKERN.HOSTNAME=a=b\r\nkern.domainname\r\nkern.hostnamefoo=c\r\n")

params = {
    "create": "driver:eth0;ipv4:10.0.0.2;netmask:255.0.0.0;dhcp:0;defaultroutev4:10.0.0.1",
    "two": "driver:eth0;ipv4:10.0.0.2\ndriver:eth1;dhcp:1\nremove:eth0",
    "dhcp-number": "driver:eth0;dhcp: +7 \ndriver:eth0;dhcp:256",
    "no-value": "driver:eth0;ipv4",
    "no-driver": "ipv4:1.2.3.4\nDRIVER:x;dhcp:1;netmask:1;ipv4:2;netmask:3",
    "unsafe": "driver:a/b;dhcp:1\ndriver:c\\d;dhcp:1\ndriver:e:f;dhcp:1\ndriver:g\r;dhcp:1",
    "remove": "remove:eth0\nremove\nremove:",
}
for name, text in params.items():
    put("linkplan_parameters", name, text.encode())

rules = [b" \x05istack.rta -i eth0 eth1", b";\x03driver:eth0;ipv4:1", b"\n\x02 +12 \r\nx\ry",
         b"#\x00", b"=\x09kern.hostname=x\xc3\xa9", b" \x04\xff\xfe\x41\x00", b" \x01\xef\xbb\xbf",
         b" \x02" + bytes(range(256)), b" \x03-0 \x80\x81\x8d"]
for i, data in enumerate(rules):
    put("linkplan_text_rules", "seed%02d" % i, data)

# Privilege names: UTF-16 LE, the terminator added by the target.
names = {"shutdown": "SeShutdownPrivilege", "upper": "SESHUTDOWNPRIVILEGE", "tcb": "SeTcbPrivilege",
         "prefix": "SeShutdown", "longer": "SeShutdownPrivilegeX", "empty": "",
         "nonascii": "Se\u00dfhutdownPrivilege", "embedded-nul": "SeTcbPrivilege\0tail"}
for name, text in names.items():
    put("sysquell_privilege_name", name, text.encode("utf-16-le"))

# orbkey-render arguments, NUL-separated.
arguments = {
    "geometry": ["--geometry"],
    "states": ["--size", "40x30", "--icon", "3", "--icon-width", "2.5", "--focused", "--pressed",
               "--key-held", "--draw-focus", "--geometry"],
    "colours": ["--color", "IconColor=FF102030", "--color", "EnterColor=80FFFFFF", "--disabled",
                "--hover", "--geometry"],
    "odd-icon": ["--icon", "-7", "--icon-width", "-1e30", "--size", "1x64", "--geometry"],
    "bad": ["--size", "0x5", "--geometry"],
    "out": ["--out", "x.png"],
}
for name, args in arguments.items():
    put("orbkey_render_arguments", name, "\0".join(args).encode())
