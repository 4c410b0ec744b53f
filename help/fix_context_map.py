#!/usr/bin/env python3
"""Rewrites the context map of a help file that chmcmd 3.2.2 compiled.

chmcmd writes each context's target with the project's absolute folder in
front ("/home/me/build/help/calc.html" instead of "calc.html"): the help
viewer then looks for a page the file does not hold. The targets live in the
#STRINGS stream of the LZX-compressed section, so this script decompresses
that section, writes each such target as the bare page name (padded with
zeros to its old length, so no offset moves), and stores the section again
as uncompressed LZX blocks, one per 32 KiB frame. Only the section's data,
its length and the reset table's offsets change.

    fix_context_map.py FILE.chm PROJECT_FOLDER

PROJECT_FOLDER is the folder chmcmd was given the project in (its absolute
path is the prefix to remove). Fails when a context target does not start
with it or names no page of the file.
"""
import struct
import sys

# ---- the ITSF container ----


def read_encint(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, pos


def encint(value, width):
    """`value` as an ENCINT of exactly `width` bytes (leading 0x80 bytes pad)."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    if len(out) > width:
        raise ValueError("value does not fit the directory entry")
    out += [0x80] * (width - len(out))
    return bytes(reversed(out))


class Entry:
    def __init__(self, name, section, offset, length, length_at, length_width):
        self.name, self.section, self.offset, self.length = name, section, offset, length
        self.length_at, self.length_width = length_at, length_width


def read_directory(chm):
    if chm[:4] != b"ITSF":
        raise ValueError("not a compiled help file")
    header_length = struct.unpack_from("<I", chm, 8)[0]
    dir_offset = struct.unpack_from("<Q", chm, 0x48)[0]
    content_offset = struct.unpack_from("<Q", chm, 0x58)[0] if header_length >= 0x60 else None
    if chm[dir_offset:dir_offset + 4] != b"ITSP":
        raise ValueError("no directory")
    itsp_length, _, chunk_size = struct.unpack_from("<III", chm, dir_offset + 8)
    chunk_count = struct.unpack_from("<I", chm, dir_offset + 0x2C)[0]
    chunks_at = dir_offset + itsp_length
    if content_offset is None:
        content_offset = chunks_at + chunk_count * chunk_size
    entries = {}
    for c in range(chunk_count):
        start = chunks_at + c * chunk_size
        if chm[start:start + 4] != b"PMGL":
            continue
        end = start + chunk_size - struct.unpack_from("<I", chm, start + 4)[0]
        pos = start + 0x14
        while pos < end:
            size, pos = read_encint(chm, pos)
            name = chm[pos:pos + size].decode("utf-8")
            pos += size
            section, pos = read_encint(chm, pos)
            offset, pos = read_encint(chm, pos)
            length_at = pos
            length, pos = read_encint(chm, pos)
            entries[name] = Entry(name, section, offset, length, length_at, pos - length_at)
    return entries, content_offset


# ---- LZX ----

EXTRA_BITS = []
POSITION_BASE = []
_j = 0
for _i in range(0, 52, 2):
    EXTRA_BITS += [_j, _j]
    if _i != 0 and _j < 17:
        _j += 1
_base = 0
for _bits in EXTRA_BITS:
    POSITION_BASE.append(_base)
    _base += 1 << _bits


class Bits:
    """LZX's bit stream: 16-bit little-endian words, read from the top bit."""

    def __init__(self, data):
        self.data, self.pos, self.buffer, self.count = data, 0, 0, 0

    def ensure(self, n):
        while self.count < n:
            word = self.data[self.pos] | (self.data[self.pos + 1] << 8) if self.pos + 1 < len(self.data) else 0
            self.pos += 2
            self.buffer = (self.buffer << 16) | word
            self.count += 16

    def peek(self, n):
        self.ensure(n)
        return (self.buffer >> (self.count - n)) & ((1 << n) - 1)

    def remove(self, n):
        self.count -= n
        self.buffer &= (1 << self.count) - 1

    def read(self, n):
        if n == 0:
            return 0
        value = self.peek(n)
        self.remove(n)
        return value


class Tree:
    def __init__(self, lengths):
        self.lengths = lengths
        self.bits = max(lengths) if any(lengths) else 0
        self.table = [None] * (1 << self.bits) if self.bits else []
        code = 0
        for length in range(1, self.bits + 1):
            for symbol, l in enumerate(lengths):
                if l == length:
                    span = 1 << (self.bits - length)
                    first = code << (self.bits - length)
                    if first + span > len(self.table):
                        raise ValueError("bad Huffman lengths")
                    self.table[first:first + span] = [symbol] * span
                    code += 1
            code <<= 1

    def decode(self, bits):
        symbol = self.table[bits.peek(self.bits)]
        if symbol is None:
            raise ValueError("bad Huffman code")
        bits.remove(self.lengths[symbol])
        return symbol


def read_lengths(bits, lengths, first, last):
    pretree = Tree([bits.read(4) for _ in range(20)])
    x = first
    while x < last:
        z = pretree.decode(bits)
        if z == 17:
            run = bits.read(4) + 4
            lengths[x:x + run] = [0] * run
            x += run
        elif z == 18:
            run = bits.read(5) + 20
            lengths[x:x + run] = [0] * run
            x += run
        elif z == 19:
            run = bits.read(1) + 4
            z = pretree.decode(bits)
            value = (lengths[x] - z) % 17
            lengths[x:x + run] = [value] * run
            x += run
        else:
            lengths[x] = (lengths[x] - z) % 17
            x += 1


class Lzx:
    def __init__(self, window_size):
        window_bits = window_size.bit_length() - 1
        slots = {20: 42, 21: 50}.get(window_bits, window_bits * 2)
        self.window_size = window_size
        self.main_elements = 256 + slots * 8
        self.reset()

    def reset(self):
        self.r = [1, 1, 1]
        self.header_read = False
        self.block_remaining = 0
        self.block_type = None
        self.block_length = 0
        self.window = bytearray()
        self.main_lengths = [0] * (self.main_elements + 64)
        self.length_lengths = [0] * (249 + 64)
        self.e8_size = 0
        self.frames = 0
        self.e8_pos = 0

    def frame(self, data, size):
        bits = Bits(data)
        if not self.header_read:
            if bits.read(1):
                self.e8_size = (bits.read(16) << 16) | bits.read(16)
            self.header_read = True
        out = self.window
        start = len(out)
        while len(out) - start < size:
            if self.block_remaining == 0:
                if self.block_type == 3:
                    if self.block_length & 1:
                        bits.pos += 1
                    bits.buffer = bits.count = 0
                self.block_type = bits.read(3)
                self.block_remaining = self.block_length = (bits.read(16) << 8) | bits.read(8)
                if self.block_type == 2:
                    aligned = Tree([bits.read(3) for _ in range(8)])
                if self.block_type in (1, 2):
                    read_lengths(bits, self.main_lengths, 0, 256)
                    read_lengths(bits, self.main_lengths, 256, self.main_elements)
                    main = Tree(self.main_lengths[:self.main_elements])
                    read_lengths(bits, self.length_lengths, 0, 249)
                    lengths = Tree(self.length_lengths[:249])
                    self.trees = (main, lengths, aligned if self.block_type == 2 else None)
                elif self.block_type == 3:
                    bits.ensure(16)
                    if bits.count > 16:
                        bits.pos -= 2
                    bits.buffer = bits.count = 0
                    self.r = list(struct.unpack_from("<III", data, bits.pos))
                    bits.pos += 12
                else:
                    raise ValueError("bad LZX block type")
            run = min(self.block_remaining, size - (len(out) - start))
            self.block_remaining -= run
            if self.block_type == 3:
                out += data[bits.pos:bits.pos + run]
                bits.pos += run
                continue
            main, lengths, aligned = self.trees
            goal = len(out) + run
            while len(out) < goal:
                element = main.decode(bits)
                if element < 256:
                    out.append(element)
                    continue
                element -= 256
                length = element & 7
                if length == 7:
                    length += lengths.decode(bits)
                length += 2
                slot = element >> 3
                if slot > 2:
                    extra = EXTRA_BITS[slot]
                    offset = POSITION_BASE[slot] - 2
                    if aligned is None:
                        offset += bits.read(extra)
                    elif extra > 3:
                        offset += (bits.read(extra - 3) << 3) + aligned.decode(bits)
                    elif extra == 3:
                        offset += aligned.decode(bits)
                    elif extra > 0:
                        offset += bits.read(extra)
                    else:
                        offset = 1
                    self.r = [offset, self.r[0], self.r[1]]
                elif slot == 0:
                    offset = self.r[0]
                elif slot == 1:
                    offset = self.r[1]
                    self.r = [offset, self.r[0], self.r[2]]
                else:
                    offset = self.r[2]
                    self.r = [offset, self.r[1], self.r[0]]
                if offset > len(out):
                    raise ValueError("LZX match before the data")
                for _ in range(length):
                    out.append(out[-offset])
            # A match may run on into the next block, never past the frame.
            over = len(out) - goal
            if over > self.block_remaining or len(out) - start > size:
                raise ValueError("LZX match past its block")
            self.block_remaining -= over
        frame = bytearray(out[start:start + size])
        if self.frames < 32768 and self.e8_size and size > 10:
            self.undo_e8(frame)
        self.frames += 1
        self.e8_pos += size
        return bytes(frame)

    def undo_e8(self, frame):
        pos, current = 0, self.e8_pos
        while pos < len(frame) - 10:
            if frame[pos] != 0xE8:
                pos += 1
                current += 1
                continue
            absolute = struct.unpack_from("<i", frame, pos + 1)[0]
            if -current <= absolute < self.e8_size:
                relative = absolute - current if absolute >= 0 else absolute + self.e8_size
                struct.pack_into("<i", frame, pos + 1, relative)
            pos += 5
            current += 5


def uncompressed_frame(data, at_reset):
    """One frame as an uncompressed LZX block (after a reset: no E8 header)."""
    value, count = 0, 0
    if at_reset:
        value, count = 0, 1  # no E8 translation
    value = (value << 27) | (3 << 24) | len(data)
    count += 27
    value <<= 32 - count  # the rest of two words is padding
    words = struct.pack("<HH", value >> 16, value & 0xFFFF)
    block = words + struct.pack("<III", 1, 1, 1) + data
    return block + (b"\0" if len(data) & 1 else b"")


# ---- the fix ----

RESET_TABLE = "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable"
CONTROL_DATA = "::DataSpace/Storage/MSCompressed/ControlData"
CONTENT = "::DataSpace/Storage/MSCompressed/Content"


def fix(path, project_folder):
    chm = bytearray(open(path, "rb").read())
    entries, base = read_directory(chm)
    control = entries[CONTROL_DATA]
    _, signature, version, reset_interval, window, per_reset = struct.unpack_from(
        "<I4sIIII", chm, base + control.offset)
    if signature != b"LZXC":
        raise ValueError("section not LZX")
    if version == 2:
        reset_interval *= 0x8000
        window *= 0x8000
    reset_every = reset_interval // (window // 2) * per_reset
    table_entry = entries[RESET_TABLE]
    table_at = base + table_entry.offset
    _, count, entry_size, table_offset, plain_length, packed_length, block_length = struct.unpack_from(
        "<IIIIQQQ", chm, table_at)
    offsets = list(struct.unpack_from("<%dQ" % count, chm, table_at + table_offset))
    content = entries[CONTENT]
    packed = bytes(chm[base + content.offset:base + content.offset + content.length])
    # One entry per frame, and chmcmd adds one for the end.
    frames = -(-plain_length // block_length)
    if count not in (frames, frames + 1):
        raise ValueError("reset table does not match the section")
    lzx = Lzx(window)
    plain = bytearray()
    for block in range(frames):
        if block % reset_every == 0:
            lzx.reset()
        end = offsets[block + 1] if block + 1 < count else packed_length
        # Every frame is whole: readers ask for a full frame, the last too.
        plain += lzx.frame(packed[offsets[block]:end], block_length)

    def stream(name):
        e = entries[name]
        if e.section != 1:
            raise ValueError(name + " is not in the compressed section")
        return e.offset, e.length

    ivb_at, ivb_length = stream("/#IVB")
    strings_at, strings_length = stream("/#STRINGS")
    prefix = project_folder.rstrip("/") + "/"
    changed = 0
    for i in range(4, ivb_length, 8):
        string_at = strings_at + struct.unpack_from("<I", plain, ivb_at + i + 4)[0]
        end = plain.index(b"\0", string_at)
        target = plain[string_at:end].decode("utf-8")
        if not target.startswith(prefix):
            if "/" + target not in entries:
                raise ValueError("context target %r is no page of the file" % target)
            continue
        page = target[len(prefix):]
        if "/" + page not in entries:
            raise ValueError("context target %r is no page of the file" % page)
        plain[string_at:end] = page.encode("utf-8").ljust(end - string_at, b"\0")
        changed += 1

    out = bytearray()
    new_offsets = []
    for block in range(frames):
        new_offsets.append(len(out))
        frame = plain[block * block_length:(block + 1) * block_length]
        out += uncompressed_frame(bytes(frame), block % reset_every == 0)
    new_offsets += [len(out)] * (count - frames)
    # The content is the last file of section 0; the reset table stays as long.
    if base + content.offset + content.length != len(chm):
        raise ValueError("the compressed section is not at the end of the file")
    struct.pack_into("<%dQ" % count, chm, table_at + table_offset, *new_offsets)
    struct.pack_into("<Q", chm, table_at + 0x18, len(out))
    chm[content.length_at:content.length_at + content.length_width] = encint(len(out), content.length_width)
    del chm[base + content.offset:]
    chm += out
    struct.pack_into("<Q", chm, struct.unpack_from("<Q", chm, 0x38)[0] + 8, len(chm))
    open(path, "wb").write(chm)
    return changed


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    fix(sys.argv[1], sys.argv[2])
