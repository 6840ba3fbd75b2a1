#!/usr/bin/env python3
"""Builds the Windows installer (.msi) with msitools' wixl from brisvale.wxs and an install tree,
the same tree that the .zip holds, byte for byte the same from the same inputs:
  make-msi.py WXS STAGE ICON OUTPUT NAMESPACE EPOCH
The files that WXS does not name itself are listed in a fragment written here, one component per
folder. wixl stamps its package with the time of the build and a random package code: the package
code is made here from the package's contents (a name-based UUID in NAMESPACE, the upgrade code),
the cabinet's file times from SOURCE_DATE_EPOCH (or EPOCH, the commit's time), and the summary's two
times are set to the same in the finished file. The texts that Windows shows a player are put in
Russian afterwards, and the installer's windows added, with msitools' msibuild (RUSSIAN_TEXTS,
DIALOGS)."""
import hashlib
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

# A cabinet stores MS-DOS times, which begin in 1980.
DOS_EPOCH = 315532800

# The texts that Windows shows a player, in Russian: the saved games' file type, as Explorer names
# it, and the refusal to install over a newer version. wixl writes no code page into the database
# and so takes ASCII alone: the .wxs has them in English, and here each one is replaced, in a
# database whose code page is then Windows-1251, as table, column, English text and Russian text.
RUSSIAN_TEXTS = [
    ("Registry", "Value", "Brisvale saved game", "Сохранённая игра Brisvale"),
    ("LaunchCondition", "Description", "A newer version of Brisvale is already installed.",
     "Уже установлена более новая версия Brisvale. Чтобы поставить эту, сначала удалите ту."),
]

# The installer's two windows, which wixl cannot write either: the progress of the installation,
# and its end. Windows Installer's dialog tables as rows of their columns; the texts are Russian
# (places and sizes in dialog units: a quarter of the font's mean width across, an eighth of its
# height down).
DIALOG_FONT = ("DlgFont", "Tahoma", 8)
DIALOGS = [  # Dialog, HCentering, VCentering, Width, Height, Attributes, Title, first, default, cancel
    # Visible and minimisable (5), not modal: it follows the installation, or the removal that
    # Apps and Features starts (msiexec /x).
    ("ProgressDlg", 50, 50, 260, 80, 5, "[ProductName]", "Cancel", "Cancel", "Cancel"),
    # Visible, modal and minimisable (7).
    ("ExitDialog", 50, 50, 260, 80, 7, "[ProductName] установлена", "Finish", "Finish", "Finish"),
]
CONTROLS = [  # Dialog, Control, Type, X, Y, Width, Height, Attributes (1 visible, 2 enabled), Text
    ("ProgressDlg", "Installing", "Text", 10, 8, 240, 12, 3, "Игра Brisvale устанавливается…"),
    # Enabled, but hidden (2) until a removal shows it (CONTROL_CONDITIONS).
    ("ProgressDlg", "Removing", "Text", 10, 8, 240, 12, 2, "Игра Brisvale удаляется…"),
    ("ProgressDlg", "ActionText", "Text", 10, 22, 240, 12, 3, ""),
    # A bar of Windows 95's look (65536) that fills as the installation goes on.
    ("ProgressDlg", "ProgressBar", "ProgressBar", 10, 36, 240, 10, 65537, ""),
    ("ProgressDlg", "Cancel", "PushButton", 195, 56, 56, 17, 3, "Отмена"),
    ("ExitDialog", "Text", "Text", 10, 8, 240, 36, 3,
     "Игра Brisvale установлена: она — «Brisvale» в меню «Пуск», а сохранённые игры (файлы .gaz) "
     "открываются в ней двойным щелчком."),
    ("ExitDialog", "Finish", "PushButton", 195, 56, 56, 17, 3, "Готово"),
]
CONTROL_EVENTS = [  # Dialog, Control, Event, Argument: Cancel stops the installation, Finish ends it
    ("ProgressDlg", "Cancel", "EndDialog", "Exit"),
    ("ExitDialog", "Finish", "EndDialog", "Return"),
]
CONTROL_CONDITIONS = [  # Dialog, Control, Action, Condition
    ("ProgressDlg", "Installing", "Hide", 'REMOVE="ALL"'),
    ("ProgressDlg", "Removing", "Show", 'REMOVE="ALL"'),
]
EVENT_MAPPINGS = [  # Dialog, Control, Event, Attribute: what the installation tells the window
    ("ProgressDlg", "ProgressBar", "SetProgress", "Progress"),
    ("ProgressDlg", "ActionText", "ActionText", "Text"),
]
UI_SEQUENCE = [  # Action, Condition, Sequence: the progress just before the installation runs,
    # the end after it has succeeded (-1), but for a removal
    ("ProgressDlg", "", 1280),
    ("ExitDialog", 'NOT REMOVE~="ALL"', -1),
]


def wix_id(prefix, relative):
    return prefix + re.sub(r"[^A-Za-z0-9_.]", "_", relative)


def files_fragment(stage, named, namespace):
    """The components of every file under stage that the .wxs does not name, by folder."""
    folders = {}
    for path in sorted(stage.rglob("*")):
        relative = path.relative_to(stage).as_posix()
        if path.is_file() and relative not in named:
            folders.setdefault(path.parent.relative_to(stage).as_posix(), []).append(relative)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">',
             '  <Fragment>', '    <DirectoryRef Id="INSTALLDIR">']
    components = []

    def component(folder, indent):
        name = "Files" if folder == "." else wix_id("Files_", folder)
        # A component's code stays while its set of files does, and changes with it.
        code = str(uuid.uuid5(namespace, "\n".join([folder] + folders[folder]))).upper()
        components.append(name)
        out = [f'{indent}<Component Id="{name}" Guid="{code}" Win64="yes">',
               f'{indent}  <RegistryValue Root="HKCU" Key="Software\\Tarnwick\\Brisvale" Name="{name}" '
               'Type="integer" Value="1" KeyPath="yes"/>']
        # Sources by their path in the tree, so that the text is the same in any build folder.
        for relative in folders[folder]:
            out.append(f'{indent}  <File Id="{wix_id("File_", relative)}" '
                       f'Source={quoteattr("$(var.Stage)/" + relative)}/>')
        if folder != ".":
            out.append(f'{indent}  <RemoveFolder Id="{wix_id("Remove_", folder)}" On="uninstall"/>')
        out.append(f"{indent}</Component>")
        return out

    if "." in folders:
        lines += component(".", "      ")
    for folder in sorted(f for f in folders if f != "."):
        if "/" in folder:
            sys.exit(f"make-msi: {folder}: only one level of folders is listed")
        lines.append(f'      <Directory Id="{wix_id("Folder_", folder)}" Name={quoteattr(folder)}>')
        lines += component(folder, "        ")
        lines.append("      </Directory>")
    lines += ["    </DirectoryRef>", "  </Fragment>", "  <Fragment>", '    <ComponentGroup Id="Files">']
    lines += [f'      <ComponentRef Id="{name}"/>' for name in components]
    lines += ["    </ComponentGroup>", "  </Fragment>", "</Wix>", ""]
    return "\n".join(lines)


def set_russian_texts(msi, work):
    """Sets the database's code page to Windows-1251 and the texts of RUSSIAN_TEXTS in it, with
    msitools' msibuild; fails if one of the English texts is not there to replace."""
    codepage = work / "codepage.idt"
    codepage.write_bytes(b"\r\n\r\n1251\t_ForceCodepage\r\n")
    subprocess.run(["msibuild", msi.name, "-i", codepage.name], check=True, cwd=work)
    for table, column, english, russian in RUSSIAN_TEXTS:
        russian.encode("cp1251")  # every letter has its byte in the code page
        if english not in fields(msi, table):
            sys.exit(f"make-msi: no text {english!r} in the column {column} of {table}")
        subprocess.run(["msibuild", msi.name, "-q",
                        f"UPDATE `{table}` SET `{column}` = '{russian}' WHERE `{column}` = '{english}'"],
                       check=True, cwd=work)
        if russian not in fields(msi, table) or english in fields(msi, table):
            sys.exit(f"make-msi: {table}.{column} was not set to {russian!r}")


def add_windows(msi, work):
    """Adds the installer's windows of DIALOGS to the database, with msibuild (whose tables in
    text are tab-separated: the columns, their types, the table and its keys, then the rows)."""
    def table(name, columns, types, keys, rows):
        lines = ["\t".join(columns), "\t".join(types), "\t".join([name] + keys)]
        lines += ["\t".join(str(value) for value in row) for row in rows]
        (work / f"{name}.idt").write_bytes(("\r\n".join(lines) + "\r\n").encode("utf-8"))
        subprocess.run(["msibuild", msi.name, "-i", f"{name}.idt"], check=True, cwd=work)

    table("TextStyle", ["TextStyle", "FaceName", "Size", "Color", "StyleBits"],
          ["s72", "s32", "i2", "I4", "I2"], ["TextStyle"], [DIALOG_FONT + ("", "")])
    table("Dialog", ["Dialog", "HCentering", "VCentering", "Width", "Height", "Attributes", "Title",
                     "Control_First", "Control_Default", "Control_Cancel"],
          ["s72", "i2", "i2", "i2", "i2", "I4", "L128", "s50", "S50", "S50"], ["Dialog"], DIALOGS)
    table("Control", ["Dialog_", "Control", "Type", "X", "Y", "Width", "Height", "Attributes",
                      "Property", "Text", "Control_Next", "Help"],
          ["s72", "s50", "s20", "i2", "i2", "i2", "i2", "I4", "S72", "L0", "S50", "L50"],
          ["Dialog_", "Control"], [row[:8] + ("", row[8], "", "") for row in CONTROLS])
    table("ControlEvent", ["Dialog_", "Control_", "Event", "Argument", "Condition", "Ordering"],
          ["s72", "s50", "s50", "s255", "S255", "I2"],
          ["Dialog_", "Control_", "Event", "Argument", "Condition"],
          [row + ("1", 1) for row in CONTROL_EVENTS])
    table("ControlCondition", ["Dialog_", "Control_", "Action", "Condition"],
          ["s72", "s50", "s50", "s255"], ["Dialog_", "Control_", "Action", "Condition"],
          CONTROL_CONDITIONS)
    table("EventMapping", ["Dialog_", "Control_", "Event", "Attribute"], ["s72", "s50", "s50", "s50"],
          ["Dialog_", "Control_", "Event"], EVENT_MAPPINGS)
    queries = [f"INSERT INTO `Property` (`Property`, `Value`) VALUES ('DefaultUIFont', '{DIALOG_FONT[0]}')"]
    queries += [f"INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) "
                f"VALUES ('{action}', '{condition}', {sequence})" for action, condition, sequence in UI_SEQUENCE]
    for query in queries:
        subprocess.run(["msibuild", msi.name, "-q", query], check=True, cwd=work)


def fields(msi, table):
    """Every value in a table of the database, as msiinfo exports it (tab-separated, in lines)."""
    exported = subprocess.run(["msiinfo", "export", str(msi), table], check=True, capture_output=True,
                              encoding="utf-8").stdout
    return set(re.split(r"[\t\r\n]", exported))


class CompoundFile:
    """Just enough of the compound file format (the container of an .msi) to overwrite the bytes
    of one stream in place."""

    def __init__(self, data):
        self.data = data
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            raise ValueError("not a compound file")
        self.sector = 1 << struct.unpack_from("<H", data, 30)[0]
        self.mini_sector = 1 << struct.unpack_from("<H", data, 32)[0]
        fat_sectors, first_directory = struct.unpack_from("<II", data, 44)
        self.cutoff, first_minifat, _, first_difat, difat_sectors = struct.unpack_from("<5I", data, 56)
        difat = list(struct.unpack_from("<109I", data, 76))
        sector = first_difat
        for _ in range(difat_sectors):
            entries = struct.unpack_from(f"<{self.sector // 4}I", data, self.offset(sector))
            difat += entries[:-1]
            sector = entries[-1]
        self.fat = []
        for sector in difat[:fat_sectors]:
            self.fat += struct.unpack_from(f"<{self.sector // 4}I", data, self.offset(sector))
        self.minifat = []
        for sector in self.chain(first_minifat):
            self.minifat += struct.unpack_from(f"<{self.sector // 4}I", data, self.offset(sector))
        self.entries = []
        for sector in self.chain(first_directory):
            for i in range(self.sector // 128):
                entry = self.offset(sector) + i * 128
                length = struct.unpack_from("<H", data, entry + 64)[0]
                name = data[entry:entry + max(length - 2, 0)].decode("utf-16-le")
                start, size = struct.unpack_from("<IQ", data, entry + 116)
                self.entries.append((name, start, size))
        self.root_chain = list(self.chain(self.entries[0][1]))

    def offset(self, sector):
        return (sector + 1) * self.sector

    def chain(self, sector):
        while sector < 0xFFFFFFFA:
            yield sector
            sector = self.fat[sector]

    def byte_offsets(self, name):
        """The file offset of each byte of the named stream."""
        start, size = next((s, n) for entry, s, n in self.entries if entry == name)
        if size < self.cutoff:
            mini = []
            sector = start
            while sector < 0xFFFFFFFA:
                mini.append(sector)
                sector = self.minifat[sector]
            for at in range(size):
                inside = mini[at // self.mini_sector] * self.mini_sector + at % self.mini_sector
                yield self.offset(self.root_chain[inside // self.sector]) + inside % self.sector
        else:
            sectors = list(self.chain(start))
            for at in range(size):
                yield self.offset(sectors[at // self.sector]) + at % self.sector

    def overwrite(self, name, patch):
        """Calls patch with the stream's bytes and writes back what it returns (of the same size)."""
        offsets = list(self.byte_offsets(name))
        old = bytes(self.data[at] for at in offsets)
        new = patch(old)
        if len(new) != len(old):
            raise ValueError("a stream written in place keeps its size")
        for at, byte in zip(offsets, new):
            self.data[at] = byte


def patch_summary(summary, package_code, filetime, template):
    """The summary information with the platform and language (property 7), the package code (9)
    and the creation and last-saved times (12, 13) replaced."""
    data = bytearray(summary)
    section = struct.unpack_from("<I", data, 44)[0]
    count = struct.unpack_from("<I", data, section + 4)[0]
    done = set()
    for i in range(count):
        pid, at = struct.unpack_from("<II", data, section + 8 + 8 * i)
        at += section
        kind = struct.unpack_from("<H", data, at)[0]
        if pid in (7, 9) and kind == 30:  # a string: its length with the closing NUL, then its bytes
            text = (template if pid == 7 else "{" + package_code + "}").encode("ascii") + b"\0"
            if struct.unpack_from("<I", data, at + 4)[0] != len(text):
                raise ValueError(f"summary property {pid}: {text!r} is not of the length wixl wrote")
            data[at + 8:at + 8 + len(text)] = text
            done.add(pid)
        elif pid in (12, 13) and kind == 64:  # a FILETIME
            struct.pack_into("<Q", data, at + 4, filetime)
            done.add(pid)
    if done != {7, 9, 12, 13}:
        raise ValueError(f"the summary information lacks properties {sorted({7, 9, 12, 13} - done)}")
    return bytes(data)


def main():
    wxs, stage, icon, output, namespace, epoch = sys.argv[1:7]
    wxs, stage, icon, output = (pathlib.Path(p).resolve() for p in (wxs, stage, icon, output))
    namespace = uuid.UUID(namespace)
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", epoch)), DOS_EPOCH)

    template = wxs.read_text(encoding="utf-8")
    # wixl writes 1033 as the package's language whatever the .wxs says.
    template_language = "x64;" + re.search(r'<Product [^>]*Language="(\d+)"', template).group(1)
    named = set(re.findall(r'Source="\$\(var\.Stage\)/([^"]+)"', template))
    fragment = files_fragment(stage, named, namespace)

    # The package code names these very contents: the two texts and every file with its path.
    digest = hashlib.sha256()
    digest.update(template.encode("utf-8"))
    digest.update(fragment.encode("utf-8"))
    digest.update(hashlib.sha256(icon.read_bytes()).digest())
    for path in sorted(p for p in stage.rglob("*") if p.is_file()):
        digest.update(path.relative_to(stage).as_posix().encode("utf-8") + b"\0")
        digest.update(hashlib.sha256(path.read_bytes()).digest())
        # The cabinet keeps each file's time and read-only flag.
        os.chmod(path, 0o644)
        os.utime(path, (epoch, epoch))
    package_code = str(uuid.uuid5(namespace, digest.hexdigest())).upper()

    with tempfile.TemporaryDirectory(dir=output.parent) as work:
        work = pathlib.Path(work)
        # wixl takes sources by relative paths only: it runs in a folder of its own.
        (work / "stage").symlink_to(stage)
        (work / "brisvale.ico").symlink_to(icon)
        (work / "files.wxs").write_text(fragment, encoding="utf-8")
        built = work / output.name
        # The cabinet's MS-DOS times are local times.
        subprocess.run(["wixl", "--arch", "x64", "--define", "Stage=stage", "--define", "Icon=brisvale.ico",
                        "--output", built.name, str(wxs), "files.wxs"],
                       check=True, cwd=work, env=dict(os.environ, TZ="UTC"))
        set_russian_texts(built, work)
        add_windows(built, work)
        container = CompoundFile(bytearray(built.read_bytes()))
        filetime = (epoch + 11644473600) * 10_000_000  # 100 ns since 1601
        container.overwrite("\x05SummaryInformation",
                            lambda summary: patch_summary(summary, package_code, filetime, template_language))
        built.write_bytes(container.data)
        os.utime(built, (epoch, epoch))
        built.replace(output)


if __name__ == "__main__":
    main()
