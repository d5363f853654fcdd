#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/seeds/<target>/.

The seeds are small hand-made inputs in each target's input layout (see the comment at the top of
each target): frames of every code for the receive path, table files in the forms the importer
meets, settings files with odd bytes. Run it again after changing a layout; the files it writes
are committed.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# receive_fuzz: byte 0 the model (0 A, 1 B, 2 C), then chunks.

A, B, C = 0, 1, 2
ACK, LIVE, RECALL, REPLY = 0, 1, 2, 3


def frame(kind, payload, bad=False, split=False):
    """A chunk holding a frame of code 01, 02, 03 or 72 around the payload."""
    h = 0x40 | kind | (0x10 if bad else 0) | (0x20 if split else 0)
    return bytes([h, len(payload)]) + payload


def coded(code, payload, bad=False):
    """A chunk holding a frame of any code."""
    return bytes([0x80 | (0x10 if bad else 0), code, len(payload)]) + payload


def whole(code, payload):
    """The bytes of a frame, as the meter sends them."""
    body = struct.pack("<H", len(payload) + 3) + bytes([code]) + payload
    return b"\xAB\xCD" + body + struct.pack("<H", sum(body) & 0xFFFF)


def raw(data):
    out = b""
    while data:
        part, data = data[:64], data[64:]
        out += bytes([len(part) - 1]) + part
    return out


def ticks(n):
    return bytes([0xC0 | (n - 1)])


def f32(v):
    return struct.pack("<f", v)


def live(status1, status2, measure, rng, value, display, unit, aux=None, bar=None, minutes=None):
    p = bytes([status1, status2, measure, rng]) + f32(value) + bytes([display, unit])
    if aux is not None:
        p += f32(aux[0]) + bytes([aux[1], aux[2]])
    if bar is not None:
        p += f32(bar)
    if minutes is not None:
        p += struct.pack("<H", minutes)
    return p


def pulse(freq, duty, width, decimals, status1=0, status2=0):
    return bytes([status1, status2, 29, 1]) + f32(freq) + f32(duty) + f32(width) + bytes([decimals])


def packed(year, month, day, hour, minute, second):
    v = (year - 2000) | month << 6 | day << 10 | hour << 15 | minute << 20 | second << 26
    return struct.pack("<I", v)


def recall(when, status1, status2, measure, rng, value, display, unit, aux=None, bar=None):
    p = when + bytes([status1, status2, measure, rng]) + f32(value) + bytes([display, unit])
    if aux is not None:
        p += f32(aux[0]) + bytes([aux[1], aux[2]])
    if bar is not None:
        p += f32(bar)
    return p


AUX, STORE, BAR = 0x01, 0x02, 0x08
REL, MAXMIN, PEAK, HOLD = 0x10, 0x20, 0x40, 0x80
AUTO, FLASH, NOREC, AGG_LO, AGG_HI = 0x01, 0x02, 0x04, 0x20, 0x40

for model, tag in ((A, "a"), (B, "b"), (C, "c")):
    write("receive", f"ack_{tag}",
          bytes([model]) + frame(ACK, b"OK") + frame(ACK, b"ER") + frame(ACK, b"NO") + frame(ACK, b"OL"))
    write("receive", f"live_vdc_{tag}",
          bytes([model]) + frame(LIVE, live(AUX | BAR, AUTO, 2, 1, 1.234, 0x30, 1, aux=(50.0, 0x10, 20), bar=1.2))
          + frame(LIVE, live(0, 0, 2, 1, 1.234, 0x30, 1)) + frame(LIVE, live(0, 0, 2, 2, -12.5, 0x20, 1)))
    write("receive", f"live_states_{tag}",
          bytes([model]) + b"".join(frame(LIVE, live(AUX, 0, 10, 3, 0.0, (d << 4) | s, 6, aux=(1.0, (d << 4) | s, 2)))
                                    for s, d in ((1, 3), (2, 2), (3, 1), (4, 4), (5, 3), (6, 2), (7, 1), (9, 5))))
    write("receive", f"live_modes_{tag}",
          bytes([model]) + frame(LIVE, live(STORE | REL | HOLD, AUTO | FLASH | AGG_LO, 3, 2, 230.1, 0x10, 2, minutes=75))
          + frame(LIVE, live(STORE | BAR | PEAK | MAXMIN, AGG_HI | AGG_LO, 3, 2, 229.9, 0x10, 2, bar=229.9, minutes=1))
          + frame(LIVE, live(STORE, 0, 3, 2, 229.9, 0x10, 2, minutes=60)) + frame(LIVE, live(0, NOREC, 3, 2, 229.9, 0x10, 2)))
    write("receive", f"live_ncv_percent_temperature_{tag}",
          bytes([model]) + frame(LIVE, live(0, 0, 26, 1, 0.0, 0x00, 0)) + frame(LIVE, live(0, 0, 31, 1, 50.0, 0x10, 0))
          + frame(LIVE, live(BAR, 0, 27, 1, 600.0, 0x00, 12, bar=600.0)) + frame(LIVE, live(0, 0, 8, 1, 21.5, 0x10, 9)))
    write("receive", f"recall_{tag}",
          bytes([model]) + frame(RECALL, recall(bytes.fromhex("4FEC337B"), 0, 0, 2, 1, 1.234, 0x30, 1))
          + frame(RECALL, recall(packed(2024, 2, 29, 23, 59, 59), AUX | BAR, 0, 3, 2, 5.0, 0x41, 2, aux=(60.0, 0x10, 20),
                                 bar=5.0))
          + frame(RECALL, recall(bytes(4), 0, 0, 2, 1, 1.0, 0x10, 1)) + frame(RECALL, recall(packed(2015, 1, 27, 7, 51, 30), 0, 0, 26, 1, 0.0, 0, 0))
          + frame(LIVE, live(0, 0, 3, 1, 1.0, 0x10, 2)))
    write("receive", f"reply_{tag}",
          bytes([model]) + frame(REPLY, bytes([0x11, 0x2C, 0x01])) + frame(REPLY, bytes([0x12, 0]))
          + frame(REPLY, bytes([0x12, 4])) + frame(REPLY, bytes([0x12, 5]))
          + frame(REPLY, bytes([0x16]) + b"ABC" + bytes(8) + bytes.fromhex("40E20100"))
          + frame(REPLY, bytes([0x16]) + b"QV560CXYZAB" + bytes.fromhex("FFFFFFFF"))
          + frame(REPLY, bytes([0x13, 1])) + frame(REPLY, bytes([0x11])))
    write("receive", f"codes_{tag}",
          bytes([model]) + coded(0x05, b"\x01") + coded(0x0A, b"\x02") + coded(0x00, b"") + coded(0x72, b"\x11\x01\x00")
          + coded(0x02, b"", bad=True) + raw(bytes.fromhex("ABCD0000")) + frame(ACK, b"OK"))
    write("receive", f"reassembly_{tag}",
          bytes([model]) + raw(bytes.fromhex("1234")) + frame(ACK, b"OK", split=True) + raw(bytes.fromhex("CD"))
          + frame(ACK, b"ER") + ticks(3) + raw(bytes(range(0x80, 0xFF)) * 2) + frame(ACK, b"NO", bad=True)
          + raw(b"\xAB") + raw(b"\xCD\x05\x00\x01\x4F\x4B\xA0\x00"))
    # Reconnects: a frame left one byte short, completed by the new stream's first "AB" whose "CD"
    # comes in the next block; then a frame left with its length only, inside whose claimed bytes
    # the new stream's first frames begin.
    reading = whole(0x02, live(0, AUTO, 2, 1, 1.234, 0x30, 1))
    write("receive", f"reconnect_{tag}",
          bytes([model]) + raw(reading[:-1]) + raw(b"\xAB") + ticks(1) + raw(whole(0x01, b"OK")[1:])
          + raw(reading) + raw(reading[:4]) + raw(whole(0x01, b"OK")) + raw(reading))

write("receive", "pulse_c",
      bytes([C]) + frame(LIVE, pulse(1000.0, 50.0, 0.5, 3)) + frame(LIVE, pulse(1000.0, 50.0, 0.5, 3))
      + frame(LIVE, pulse(2.5, 12.5, 50.0, 1, status1=STORE)) + frame(LIVE, live(0, 0, 2, 1, 1.0, 0x10, 1)))
write("receive", "skip_repeat_c",
      bytes([0x80 | C]) + frame(LIVE, live(0, 0, 2, 1, 1.0, 0x10, 1)) * 2 + frame(LIVE, pulse(1.0, 1.0, 1.0, 0)) * 2)
write("receive", "full_buffer_b",
      bytes([B]) + raw(b"\xCD" + bytes(70)) + raw(bytes(200)) + ticks(2) + raw(bytes(64)) + frame(ACK, b"OK"))
write("receive", "full_buffer_c",
      bytes([C]) + raw(b"\xCD" + bytes(70)) + raw(bytes(200)) + ticks(2) + raw(bytes(64)) + frame(ACK, b"OK"))
write("receive", "short_frames_c",
      bytes([C]) + b"".join(frame(k, bytes([0x0F, 0xFF, 2, 1, 0, 0])[:n]) for k in (LIVE, RECALL, REPLY) for n in (0, 1, 3, 6)))

# ---------------------------------------------------------------------------------------------
# import_fuzz: byte 0 the locale (index into the target's list), byte 1 the model, then the file.

C_LOCALE, EN_US, DE_DE, FI_FI, RU_RU, AR_EG = 0, 1, 3, 5, 9, 21
MAIN_HEADER = "No\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark"
PULSE_HEADER = "No\tDateTime\tFreq\tDuty\tWidth\tRemark"


def table(locale, model, lines, encoding="utf-8", bom=b"", eol="\r\n"):
    return bytes([locale, model]) + bom + eol.join(lines).encode(encoding) + eol.encode()


write("import", "own_main_en_us", table(EN_US, C, [
    MAIN_HEADER,
    "1\t1/27/2015 2:05:09 PM\t-6\t6\t1.234\tVDC\t\t\t",
    "2\t1/27/2015 2:05:10 PM\t-60\t60\t12.5\tVAC\t50.00\tHz\t",
    "3\t1/27/2015\t0\t0\tOL\tMΩ\t\t\tRecall",
    "4\t2/29/2024 11:59:59 PM\t-6\t6\t8.1\tVDC\t\t\tLoad",
]))
write("import", "own_main_de_de", table(DE_DE, A, [
    MAIN_HEADER,
    "1\t27.01.2015 14:05:09\t-6\t6\t1,234\tVDC\t\t\t",
    "2\t27.01.2015 14:05:10\t-6\t6\t-0,5\tVDC\t21,5\t°C\t",
]))
write("import", "own_main_fi_fi", table(FI_FI, B, [
    MAIN_HEADER,
    "1\t27.1.2015 14.05.09\t-6\t6\t1,234\tVDC\t\t\t",
]))
write("import", "own_pulse_c", table(C_LOCALE, C, [
    PULSE_HEADER,
    "1\t27 Jan 2015 14:05:09\t1000.0\t50.0\t0.500\t",
    "2\t27 Jan 2015 14:05:10\t1000.0\t50.0\t0.500\tLoad",
]))
write("import", "tokens_c", table(EN_US, C, [
    "header",
    "1 1/27/2015 2:05:09 PM -6 6 1.234 VDC",
    "2,1/27/2015,2:05:10,-6,6,2.5,VDC,,",
    '3 1/27/2015 14:05:11 -6 6 "7.5" "M Ohm" "a ""quoted"" aux" x y z',
    "4 1/27/2015 14:05:12 1000.0 50.0 0.5",
    "5 1/27/2015",
]))
write("import", "midnight_row_en_us", table(EN_US, C, [
    "No DateTime", "1 1/27/2015 -6 6 1.234 VDC", "2 1/27/2015 2:05:10 PM -6 6 1.234 VDC"]))
write("import", "decimal_comma_de_de", table(DE_DE, C, ["x", "1 27.01.2015 14:05:09 -6 6 1,234 VDC"]))
write("import", "bom_utf8", table(EN_US, C, [MAIN_HEADER, "1\t1/27/2015 2:05:09 PM\t-6\t6\t1.234\tVDC\t\t\t"],
                                  bom=b"\xEF\xBB\xBF"))
write("import", "bom_utf16le", table(EN_US, C, [MAIN_HEADER, "1\t1/27/2015 2:05:09 PM\t-6\t6\t1.234\tVDC\t\t\t"],
                                     encoding="utf-16-le", bom=b"\xFF\xFE"))
write("import", "bom_utf16be", table(EN_US, A, [MAIN_HEADER, "1 1/27/2015 2:05:09 PM -6 6 1.234 VDC"],
                                     encoding="utf-16-be", bom=b"\xFE\xFF"))
write("import", "latin1_cr", bytes([C_LOCALE, B]) + b"No\rx 27 Jan 2015 -6 6 1.5 \xb0C \xb5A\r\n")
write("import", "arabic_digits", table(AR_EG, C, [MAIN_HEADER, "١\t٢٧‏/١‏/٢٠١٥ ٢:٠٥:٠٩ م\t-6\t6\t١٫٢٣٤\tVDC\t\t\t"]))
write("import", "failing_lines", table(EN_US, C, [
    "h", "1 1/27/2015 2:05:09 PM -6 6 2.5 VDC", "2 1/27/2015 2:05:09 PM -6 6 OL VDC", "3 1/27/2015 2:05:09 PM x 6 2 V"]))
write("import", "empty_line", table(EN_US, C, ["h", "1 1/27/2015 2:05:09 PM -6 6 2.5 VDC", "", "2 x"]))
write("import", "header_only", table(EN_US, C, [MAIN_HEADER]))
# A year before 1 is no date (the locale's reading would take it, its writing not give it back).
write("import", "year_before_one_de_de", table(DE_DE, C, ["", "0 27.01.-5892 14:05"]))
# Bytes that decode to a character of two UTF-16 units right where a text column is cut.
write("import", "cut_inside_a_character_ru_ru", bytes([RU_RU, C]) + b'\n\t\t\t\t-6\xff\xff\xff\xff\xff\xff\xff\xff\xf3\xf3\xf3\xf3\xf3\xf3\xb8\xb8\xf3\xf3\xb8\xb8\xb8')

# ---------------------------------------------------------------------------------------------
# settings_fuzz: byte 0 the settings changed before the run ends, then the file.

write("settings", "defaults", b"\x00[sys]\r\nISskipRepeat=0\r\nInterVal_Second=10\r\nDuration_Minute=60\r\n")
write("settings", "changed", b"\x07[sys]\r\nISskipRepeat=1\r\nInterVal_Second=10\r\nDuration_Minute=60\r\n")
write("settings", "empty", b"\x00")
write("settings", "values", b"\x02[SYS]\nisskiprepeat = 2\ninterval_second=0x1E\nDuration_Minute=$FFFFFFFF\n"
      b"InterVal_Second=abc\n")
write("settings", "foreign", b"\x05; comment\r\n[other]\r\nkey=value\r\n\r\n[sys]\r\nInterVal_Second=500\r\n"
      b"unknown=1\r\n; trailing comment\r\n[more]\r\nDuration_Minute=5")
write("settings", "latin1", b"\x01[sys]\r\n; r\xe9glage \xb0C \xb5s\r\nISskipRepeat=1\r\n[caf\xe9]\r\nk=\xff\xfe\r\n")
write("settings", "binary", b"\x06\x00\x01\x02[sys]\x00\r\nDuration_Minute=60\x00junk\r\n\xef\xbb\xbf\xc3\x28\x80\r\n"
      b"[sys\r\n=\r\n[]\r\n")
write("settings", "bom_line_ends", b"\x03\xef\xbb\xbf[sys]\rISskipRepeat=0\rInterVal_Second=+7\n\n\r\r\n"
      b"Duration_Minute=-1")
write("settings", "two_sections", b"\x07[sys]\r\nISskipRepeat=0\r\n[x]\r\na=b\r\n[sys]\r\nDuration_Minute=9\r\n"
      b"InterVal_Second=1\r\nInterVal_Second=2\r\n")
write("settings", "utf8_names", "\x04[sys]\r\n; Größe 測定\r\nInterVal_Second=12\r\n[Ünïcode]\r\nκλειδί=τιμή\r\n"
      .encode("utf-8"))
# Inside the file a byte-order mark is a character of its line: no header starts there.
write("settings", "bom_inside", b"\x03[sys]\r\x85[]\r\xef\xbb\xbf[]=")
