<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>krn</name>
    <message>
        <source>%1/%2 files</source>
        <translation>%1/%2 Dateien</translation>
    </message>
    <message>
        <source>(an image 1 or 2 pixels wide is too small for a KRN file, which needs at least %1 pixels)</source>
        <translation>(ein Bild von 1 oder 2 Pixeln Breite ist zu klein für eine KRN-Datei, die mindestens %1 Pixel braucht)</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Mehr Hinweise gibt '%1 --help'.</translation>
    </message>
    <message>
        <source>the disk is full: stopped at this file (the files converted so far stay; free some space and run the command again)</source>
        <translation>der Datenträger ist voll: bei dieser Datei angehalten (die bisher umgewandelten Dateien bleiben; schaffen Sie Platz und rufen Sie den Befehl noch einmal auf)</translation>
    </message>
    <message>
        <source>%1: its password was not remembered: %2</source>
        <translation>%1: sein Passwort wurde nicht gespeichert: %2</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 was written by this run</source>
        <translation>%1: als %2 geschrieben, da dieser Lauf %3 geschrieben hat</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 was made by another program meanwhile</source>
        <translation>%1: als %2 geschrieben, da ein anderes Programm %3 inzwischen angelegt hat</translation>
    </message>
    <message>
        <source>%1: written as %2, since %3 exists</source>
        <translation>%1: als %2 geschrieben, da es %3 schon gibt</translation>
    </message>
    <message>
        <source>%1: already exists</source>
        <translation>%1: gibt es schon</translation>
    </message>
    <message>
        <source>%1: not a KRN file (by its extension); passed over</source>
        <translation>%1: keine KRN-Datei (nach ihrer Endung); übergangen</translation>
    </message>
    <message>
        <source>Passed over.</source>
        <translation>Übergangen.</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>not started</source>
        <translation>nicht begonnen</translation>
    </message>
    <message>
        <source>cannot keep the image from standard input (%1)</source>
        <translation>das Bild von der Standardeingabe kann nicht behalten werden (%1)</translation>
    </message>
    <message>
        <source>cannot read standard input (%1)</source>
        <translation>die Standardeingabe kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>standard input holds no image</source>
        <translation>die Standardeingabe enthält kein Bild</translation>
    </message>
    <message>
        <source>cannot make a temporary folder (%1)</source>
        <translation>kein temporärer Ordner kann angelegt werden (%1)</translation>
    </message>
    <message>
        <source>cannot read the converted image (%1)</source>
        <translation>das umgewandelte Bild kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>cannot write standard output (%1)</source>
        <translation>die Standardausgabe kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>%1 may be read by other users (mode %2); make it private with chmod 600</source>
        <translation>%1 können andere Benutzer lesen (Modus %2); machen Sie die Datei mit chmod 600 privat</translation>
    </message>
    <message>
        <source>%1: the file is empty</source>
        <translation>%1: die Datei ist leer</translation>
    </message>
    <message>
        <source>no password on standard input</source>
        <translation>kein Passwort auf der Standardeingabe</translation>
    </message>
    <message>
        <source>no password typed</source>
        <translation>kein Passwort eingegeben</translation>
    </message>
    <message>
        <source>Type it again: </source>
        <translation>Noch einmal eingeben: </translation>
    </message>
    <message>
        <source>the two passwords differ (%1 times)</source>
        <translation>die beiden Passwörter stimmen nicht überein (%1 Mal)</translation>
    </message>
    <message>
        <source>The two passwords differ; type the new password again.</source>
        <translation>Die beiden Passwörter stimmen nicht überein; geben Sie das neue Passwort noch einmal ein.</translation>
    </message>
    <message>
        <source>%1 (no terminal to answer: no)</source>
        <translation>%1 (kein Terminal für eine Antwort: nein)</translation>
    </message>
    <message>
        <source>Password not found by the password manager. Password: </source>
        <translation>Der Passwort-Manager kennt das Passwort nicht. Passwort: </translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>User name: </source>
        <translation>Benutzername: </translation>
    </message>
    <message>
        <source>%1: already exists; not replaced (no terminal to ask: use --overwrite all, skip or new-name)</source>
        <translation>%1: gibt es schon; nicht ersetzt (kein Terminal für die Frage: verwenden Sie --overwrite all, skip oder new-name)</translation>
    </message>
    <message>
        <source>The password does not fit %1.
  Enter the file&apos;s password (Enter alone skips the file, Ctrl+D aborts the batch): </source>
        <translation>Das Passwort passt nicht zu %1.
  Geben Sie das Passwort der Datei ein (Enter allein übergeht die Datei, Strg+D bricht den Stapel ab): </translation>
    </message>
    <message>
        <source>the folder of the converted files, made when missing;
-o - writes the one converted image to standard output
(not to a terminal)</source>
        <translation>der Ordner der umgewandelten Dateien, angelegt, wenn er fehlt; -o - schreibt das eine umgewandelte Bild auf die Standardausgabe (nicht auf ein Terminal)</translation>
    </message>
    <message>
        <source>the folder of the KRN files, made when missing (default:
each file&apos;s own folder)</source>
        <translation>der Ordner der KRN-Dateien, angelegt, wenn er fehlt (Vorgabe: der Ordner jeder Datei)</translation>
    </message>
    <message>
        <source>convert the images in the folders given, and in their
folders, into the same folders under -o DIR</source>
        <translation>die Bilder der angegebenen Ordner und ihrer Unterordner in dieselben Ordner unter -o DIR umwandeln</translation>
    </message>
    <message>
        <source>convert the KRN files in the folders given, and in their
folders, into the same folders under -o DIR</source>
        <translation>die KRN-Dateien der angegebenen Ordner und ihrer Unterordner in dieselben Ordner unter -o DIR umwandeln</translation>
    </message>
    <message>
        <source>remove each image once its KRN file has been read back
and gives the same pixels (not what the disk may keep)</source>
        <translation>jedes Bild entfernen, sobald seine KRN-Datei zurückgelesen wurde und dieselben Pixel ergibt (nicht, was der Datenträger noch aufbewahren mag)</translation>
    </message>
    <message>
        <source>refuse an image whose file ends early (by default it is
converted with the reader&apos;s fill for what is missing, and
the tool says so)</source>
        <translation>ein Bild ablehnen, dessen Datei zu früh endet (sonst wird es mit der Füllung des Lesers für das Fehlende umgewandelt, und das Werkzeug sagt es)</translation>
    </message>
    <message>
        <source>%1 (default: png); sealed files are
restored as they were sealed unless it is given</source>
        <translation>%1 (Vorgabe: png); versiegelte Dateien werden so wiederhergestellt, wie sie versiegelt wurden, wenn es nicht angegeben ist</translation>
    </message>
    <message>
        <source>the type written when OUT is - (standard output)</source>
        <translation>der geschriebene Typ, wenn OUT - ist (Standardausgabe)</translation>
    </message>
    <message>
        <source>write Korrin sealed files (DIR/&lt;name&gt;.krs): the files&apos; own
bytes, any type, under a key derived from the password</source>
        <translation>versiegelte Korrin-Dateien schreiben (DIR/&lt;Name&gt;.krs): die Bytes der Dateien selbst, jeden Typs, unter einem aus dem Passwort abgeleiteten Schlüssel</translation>
    </message>
    <message>
        <source>JPEG quality of the written files, 1 to 100 (75); WebP files
are lossy at it, lossless without it</source>
        <translation>JPEG-Qualität der geschriebenen Dateien, 1 bis 100 (75); WebP-Dateien sind damit verlustbehaftet, ohne es verlustfrei</translation>
    </message>
    <message>
        <source>PNG compression level of the written files, 0 to 9 (6)</source>
        <translation>PNG-Kompressionsstufe der geschriebenen Dateien, 0 bis 9 (6)</translation>
    </message>
    <message>
        <source>ask (default), all or skip when OUT exists</source>
        <translation>ask (Vorgabe), all oder skip, wenn es OUT schon gibt</translation>
    </message>
    <message>
        <source>ask (default), all, skip or new-name for targets that
exist (new-name writes &lt;name&gt;-2 and so on beside them)</source>
        <translation>ask (Vorgabe), all, skip oder new-name für Ziele, die es schon gibt (new-name schreibt &lt;Name&gt;-2 und so fort daneben)</translation>
    </message>
    <message>
        <source>replace OUT when it exists (--overwrite all)</source>
        <translation>OUT ersetzen, wenn es das schon gibt (--overwrite all)</translation>
    </message>
    <message>
        <source>read the password at the terminal</source>
        <translation>das Passwort am Terminal lesen</translation>
    </message>
    <message>
        <source>use USER&apos;s password manager; its password is read from
the two options below, KRN_LOGIN_PASSWORD or the terminal</source>
        <translation>den Passwort-Manager von USER verwenden; sein Passwort kommt aus den beiden Optionen unten, KRN_LOGIN_PASSWORD oder vom Terminal</translation>
    </message>
    <message>
        <source>the manager&apos;s password is the first line of FILE</source>
        <translation>das Passwort des Managers ist die erste Zeile von FILE</translation>
    </message>
    <message>
        <source>the manager&apos;s password is the first line of standard
input</source>
        <translation>das Passwort des Managers ist die erste Zeile der Standardeingabe</translation>
    </message>
    <message>
        <source>remember each new file&apos;s password in the manager
(implied by --login)</source>
        <translation>das Passwort jeder neuen Datei im Manager speichern (mit --login eingeschlossen)</translation>
    </message>
    <message>
        <source>take each file&apos;s password from the manager (implied
by --login); the password read as below is the second
chance for files it does not know, and may be empty</source>
        <translation>das Passwort jeder Datei aus dem Manager nehmen (mit --login eingeschlossen); das wie unten gelesene Passwort ist der zweite Versuch für Dateien, die er nicht kennt, und darf leer sein</translation>
    </message>
    <message>
        <source>look each file&apos;s password up in the manager
(implied by --login)</source>
        <translation>das Passwort jeder Datei im Manager nachschlagen (mit --login eingeschlossen)</translation>
    </message>
    <message>
        <source>create USER&apos;s password manager when it has none</source>
        <translation>den Passwort-Manager von USER anlegen, wenn er keinen hat</translation>
    </message>
    <message>
        <source>the password is the first line of FILE</source>
        <translation>das Passwort ist die erste Zeile von FILE</translation>
    </message>
    <message>
        <source>the password is the first line of standard input</source>
        <translation>das Passwort ist die erste Zeile der Standardeingabe</translation>
    </message>
    <message>
        <source>read the list of files from FILE (- for standard input)</source>
        <translation>die Liste der Dateien aus FILE lesen (- für die Standardeingabe)</translation>
    </message>
    <message>
        <source>the list is separated by NUL characters (find -print0)</source>
        <translation>die Liste ist durch NUL-Zeichen getrennt (find -print0)</translation>
    </message>
    <message>
        <source>convert N files at once (default: one per processor)</source>
        <translation>N Dateien auf einmal umwandeln (Vorgabe: eine je Prozessor)</translation>
    </message>
    <message>
        <source>refuse images of more than N pixels, before reading them
(default: the setting, else 268435456: 256 megapixels)</source>
        <translation>Bilder von mehr als N Pixeln ablehnen, bevor sie gelesen werden (Vorgabe: die Einstellung, sonst 268435456: 256 Megapixel)</translation>
    </message>
    <message>
        <source>no progress bar and no summary</source>
        <translation>kein Fortschrittsbalken und keine Zusammenfassung</translation>
    </message>
    <message>
        <source>no messages but errors</source>
        <translation>keine Meldungen außer Fehlern</translation>
    </message>
    <message>
        <source>one JSON object per file on standard output</source>
        <translation>ein JSON-Objekt je Datei auf der Standardausgabe</translation>
    </message>
    <message>
        <source>name each file converted on standard output</source>
        <translation>jede umgewandelte Datei auf der Standardausgabe nennen</translation>
    </message>
    <message>
        <source>say what was converted</source>
        <translation>sagen, was umgewandelt wurde</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe zeigen</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version zeigen</translation>
    </message>
    <message>
        <source>the file on standard input (its target is named stdin)</source>
        <translation>die Datei auf der Standardeingabe (ihr Ziel heißt stdin)</translation>
    </message>
    <message>
        <source>
Passwords are never taken from the command line: they come from --password-file,
--password-stdin or the environment variable KRN_PASSWORD, or else from the
terminal, without echo.
</source>
        <translation>
Passwörter kommen nie von der Befehlszeile: sie kommen aus --password-file,
--password-stdin oder der Umgebungsvariablen KRN_PASSWORD, sonst vom Terminal,
ohne Echo.
</translation>
    </message>
    <message>
        <source>
A target that is a symbolic link is followed (and the file it points to named
and replaced) only when the link is yours and not in a sticky folder that
everyone may write, such as /tmp; any other link fails the file and is left as
it is.
</source>
        <translation>
Einem Ziel, das ein symbolischer Verweis ist, wird nur gefolgt (und die Datei,
auf die er zeigt, genannt und ersetzt), wenn der Verweis Ihnen gehört und nicht
in einem Ordner mit Sticky-Bit liegt, den jeder schreiben darf, wie /tmp; bei
jedem anderen Verweis schlägt die Datei fehl, und er bleibt, wie er ist.
</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was converted or skipped as asked; 1 when a file
failed or was not converted (a target that exists with nobody to ask, a password
that does not fit, a full disk, which stops the batch at the first file that
does not fit); 2 for wrong usage; 130 when interrupted with Ctrl+C.
</source>
        <translation>
Rückgabewert: 0, wenn jede Datei umgewandelt oder wie gewünscht übergangen
wurde; 1, wenn eine Datei fehlschlug oder nicht umgewandelt wurde (ein Ziel, das
es schon gibt, ohne jemanden zum Fragen, ein Passwort, das nicht passt, ein
voller Datenträger, der den Stapel bei der ersten Datei anhält, die nicht mehr
passt); 2 bei falschem Aufruf; 130 nach einem Abbruch mit Strg+C.
</translation>
    </message>
    <message>
        <source>
Exit status: 0 when OUT was written, or kept as asked; 1 when IN could not be
read or OUT written, or OUT exists with nobody to ask; 2 for wrong usage (a type
that cannot be read or written, no password); 130 when interrupted with Ctrl+C.
</source>
        <translation>
Rückgabewert: 0, wenn OUT geschrieben oder wie gewünscht behalten wurde; 1, wenn
IN nicht gelesen oder OUT nicht geschrieben werden konnte oder es OUT schon
gibt, ohne jemanden zum Fragen; 2 bei falschem Aufruf (ein Typ, der nicht
gelesen oder geschrieben werden kann, kein Passwort); 130 nach einem Abbruch
mit Strg+C.
</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file&apos;s id (and, with a password, its header) was read;
1 when a file could not be read, is no KRN file or its password does not fit;
2 for wrong usage; 130 when interrupted with Ctrl+C.
</source>
        <translation>
Rückgabewert: 0, wenn die Kennung jeder Datei (und mit Passwort ihr Kopf)
gelesen wurde; 1, wenn eine Datei nicht gelesen werden konnte, keine KRN-Datei
ist oder ihr Passwort nicht passt; 2 bei falschem Aufruf; 130 nach einem
Abbruch mit Strg+C.
</translation>
    </message>
    <message>
        <source>Usage: krn COMMAND [OPTION]... [FILE]...
Protect images in KRN files and convert them back, without the viewer.

Commands:
</source>
        <translation>Aufruf: krn COMMAND [OPTION]... [FILE]...
Bilder in KRN-Dateien schützen und zurückwandeln, ohne den Betrachter.

Befehle:
</translation>
    </message>
    <message>
        <source>convert images into KRN files under one password,
or with --sealed seal any files as Korrin sealed files</source>
        <translation>Bilder unter einem Passwort in KRN-Dateien umwandeln, oder mit --sealed beliebige Dateien als versiegelte Korrin-Dateien versiegeln</translation>
    </message>
    <message>
        <source>convert KRN files into %1,
and restore Korrin sealed files</source>
        <translation>KRN-Dateien in %1 umwandeln und versiegelte Korrin-Dateien wiederherstellen</translation>
    </message>
    <message>
        <source>convert one file into the type of OUT&apos;s extension</source>
        <translation>eine Datei in den Typ der Endung von OUT umwandeln</translation>
    </message>
    <message>
        <source>show a KRN file&apos;s id, and with its password its size,
bytes per pixel, date, program and author; a sealed
file&apos;s clear header</source>
        <translation>die Kennung einer KRN-Datei zeigen, mit ihrem Passwort auch Größe, Bytes je Pixel, Datum, Programm und Autor; den klaren Kopf einer versiegelten Datei</translation>
    </message>
    <message>
        <source>show the help of COMMAND (as krn COMMAND --help)</source>
        <translation>die Hilfe zu COMMAND zeigen (wie krn COMMAND --help)</translation>
    </message>
    <message>
        <source>Usage: krn decrypt [OPTION]... FILE.krn... -o DIR
Convert KRN files into DIR/&lt;name&gt;.&lt;format&gt;. When a file&apos;s password does not fit,
its password is asked for at the terminal. New files are readable by you only
(mode 0600), since they hold in the clear what the KRN files protect.
Korrin sealed files (known by their content) are restored as DIR/&lt;the name they
were sealed with&gt;, byte for byte, or with --format converted into that type; a
damaged or altered sealed file is refused and nothing of it is written.

</source>
        <translation>Aufruf: krn decrypt [OPTION]... FILE.krn... -o DIR
KRN-Dateien in DIR/&lt;Name&gt;.&lt;Format&gt; umwandeln. Passt das Passwort einer Datei
nicht, wird am Terminal nach ihrem Passwort gefragt. Neue Dateien kann nur Sie
lesen (Modus 0600), da sie im Klaren enthalten, was die KRN-Dateien schützen.
Versiegelte Korrin-Dateien (an ihrem Inhalt erkannt) werden als DIR/&lt;der
Name, unter dem sie versiegelt wurden&gt; wiederhergestellt, Byte für Byte, oder
mit --format in diesen Typ umgewandelt; eine beschädigte oder veränderte
versiegelte Datei wird abgelehnt, und nichts von ihr wird geschrieben.

</translation>
    </message>
    <message>
        <source>Usage: krn convert [OPTION]... IN OUT
Convert one image into the type of OUT&apos;s extension (.krn, .krs, .jpg, .png,
.bmp, .pcx, .tif, .gif, .tga). A KRN or sealed file on either side needs a
password; a new one&apos;s password is typed twice at the terminal. OUT.krs seals
IN as it is, whatever its type (a KRN file as a lossless PNG of its pixels);
IN.krs is opened in memory and converted. A new clear file made from a KRN
file is readable by you only (mode 0600). IN may be - for an image on standard
input, OUT - for standard output, with --format naming the type.
A file whose content shows another type than its extension is read by its
content, and the tool says so.

</source>
        <translation>Aufruf: krn convert [OPTION]... IN OUT
Ein Bild in den Typ der Endung von OUT umwandeln (.krn, .krs, .jpg, .png, .bmp,
.pcx, .tif, .gif, .tga). Eine KRN- oder versiegelte Datei auf einer der Seiten
braucht ein Passwort; das Passwort einer neuen wird am Terminal zweimal
eingegeben. OUT.krs versiegelt IN, wie es ist, welchen Typs auch immer (eine
KRN-Datei als verlustfreies PNG ihrer Pixel); IN.krs wird im Speicher geöffnet
und umgewandelt. Eine neue klare Datei aus einer KRN-Datei kann nur Sie lesen
(Modus 0600). IN darf - sein für ein Bild auf der Standardeingabe, OUT - für
die Standardausgabe, wobei --format den Typ nennt.
Eine Datei, deren Inhalt einen anderen Typ zeigt als ihre Endung, wird nach
ihrem Inhalt gelesen, und das Werkzeug sagt es.

</translation>
    </message>
    <message>
        <source>Usage: krn info [OPTION]... FILE.krn...
Show the clear file id of KRN files; with a password, or a password manager that
knows the file, also its size, bytes per pixel, date, program and author. For a
Korrin sealed file, what its clear header says (no password needed): the key
derivation&apos;s cost and salt, the chunks and the sealed size.

</source>
        <translation>Aufruf: krn info [OPTION]... FILE.krn...
Die klare Dateikennung von KRN-Dateien zeigen; mit einem Passwort oder einem
Passwort-Manager, der die Datei kennt, auch Größe, Bytes je Pixel, Datum,
Programm und Autor. Bei einer versiegelten Korrin-Datei, was ihr klarer Kopf
sagt (ohne Passwort): Kosten und Salz der Schlüsselableitung, die Stücke und
die versiegelte Größe.

</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>Usage: krn encrypt [OPTION]... FILE... [-o DIR]
Convert images of any readable type into DIR/&lt;name&gt;.krn (without -o, beside each
image), all under one password (typed twice at the terminal). The images stay
as they are. A file whose content shows another type than its extension is
read by its content, and the tool says so. A name that is taken, by a file this
run wrote or one another program made meanwhile, becomes &lt;name&gt;-2.krn and so
on, and the tool says so.
With --sealed every FILE, of any type, becomes DIR/&lt;name&gt;.krs, a Korrin sealed
file: its bytes unchanged, with its name, type and author, enciphered and
authenticated under a key derived from the password (Argon2id), so a changed
file is refused and guessing the password is slow. -r takes the pictures of the
folders and mirrors them as for KRN files.

</source>
        <translation>Aufruf: krn encrypt [OPTION]... FILE... [-o DIR]
Bilder jedes lesbaren Typs in DIR/&lt;Name&gt;.krn umwandeln (ohne -o neben jedem
Bild), alle unter einem Passwort (am Terminal zweimal eingegeben). Die Bilder
bleiben, wie sie sind. Eine Datei, deren Inhalt einen anderen Typ zeigt als
ihre Endung, wird nach ihrem Inhalt gelesen, und das Werkzeug sagt es. Ein
vergebener Name, durch eine Datei dieses Laufs oder eine, die ein anderes
Programm inzwischen angelegt hat, wird zu &lt;Name&gt;-2.krn und so fort, und das
Werkzeug sagt es.
Mit --sealed wird jede FILE, jeden Typs, zu DIR/&lt;Name&gt;.krs, einer
versiegelten Korrin-Datei: ihre Bytes unverändert, mit Name, Typ und Autor,
verschlüsselt und beglaubigt unter einem aus dem Passwort abgeleiteten Schlüssel
(Argon2id), so dass eine veränderte Datei abgelehnt wird und das Raten des
Passworts langsam ist. -r nimmt die Bilder der Ordner und spiegelt sie wie bei
KRN-Dateien.

</translation>
    </message>
    <message>
        <source>%1 is of another build</source>
        <translation>%1 stammt aus einem anderen Build</translation>
    </message>
    <message>
        <source>the graphics module that metafiles and colour profiles need could not be loaded (%1)</source>
        <translation>das Grafikmodul, das Metadateien und Farbprofile brauchen, ließ sich nicht laden (%1)</translation>
    </message>
    <message>
        <source>standard input is no file to remove</source>
        <translation>die Standardeingabe ist keine Datei, die sich entfernen ließe</translation>
    </message>
    <message>
        <source>kept, since its KRN file holds one drawing of it</source>
        <translation>behalten, da ihre KRN-Datei nur eine Zeichnung davon enthält</translation>
    </message>
    <message>
        <source>kept, since its KRN file does not keep all it holds</source>
        <translation>behalten, da ihre KRN-Datei nicht alles bewahrt, was sie enthält</translation>
    </message>
    <message>
        <source>kept, since its KRN file does not keep its EXIF data (camera, date, place; --even-with-exif removes it)</source>
        <translation>behalten, da ihre KRN-Datei ihre EXIF-Daten (Kamera, Datum, Ort) nicht bewahrt; --even-with-exif entfernt sie</translation>
    </message>
    <message>
        <source>kept, since %1 does not read back</source>
        <translation>behalten, da sich %1 nicht wieder lesen lässt</translation>
    </message>
    <message>
        <source>kept, since it does not read again</source>
        <translation>behalten, da sie sich nicht noch einmal lesen lässt</translation>
    </message>
    <message>
        <source>kept, since %1 does not give the same pixels</source>
        <translation>behalten, da %1 nicht dieselben Pixel ergibt</translation>
    </message>
    <message>
        <source>kept, since it cannot be removed (%1)</source>
        <translation>behalten, da sie sich nicht entfernen lässt (%1)</translation>
    </message>
    <message>
        <source>its transparency is not kept (a KRN file holds 8-bit red, green and blue only)</source>
        <translation>ihre Transparenz bleibt nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)</translation>
    </message>
    <message>
        <source>its 16-bit samples are not kept (a KRN file holds 8-bit red, green and blue only)</source>
        <translation>ihre 16-Bit-Werte bleiben nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)</translation>
    </message>
    <message>
        <source>its transparency and its 16-bit samples are not kept (a KRN file holds 8-bit red, green and blue only)</source>
        <translation>ihre Transparenz und ihre 16-Bit-Werte bleiben nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)</translation>
    </message>
    <message>
        <source>its animation is not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)</source>
        <translation>ihre Animation bleibt nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)</translation>
    </message>
    <message>
        <source>its transparency and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)</source>
        <translation>ihre Transparenz und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)</translation>
    </message>
    <message>
        <source>its 16-bit samples and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)</source>
        <translation>ihre 16-Bit-Werte und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)</translation>
    </message>
    <message>
        <source>its transparency, its 16-bit samples and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)</source>
        <translation>ihre Transparenz, ihre 16-Bit-Werte und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)</translation>
    </message>
    <message>
        <source>reduced to the 256 colours a GIF file holds (PNG keeps them all)</source>
        <translation>auf die 256 Farben reduziert, die eine GIF-Datei fasst (PNG behält sie alle)</translation>
    </message>
    <message>
        <source>the file ends early: the part of the picture it lacks is the reader&apos;s fill (--strict refuses such files)</source>
        <translation>die Datei endet zu früh: Was dem Bild fehlt, ist die Füllung des Lesers (--strict weist solche Dateien ab)</translation>
    </message>
    <message>
        <source>You must enter a password for these files</source>
        <translation>Sie müssen ein Passwort für diese Dateien eingeben</translation>
    </message>
    <message>
        <source>%1: a KRN file needs a password</source>
        <translation>%1: eine KRN-Datei braucht ein Passwort</translation>
    </message>
    <message>
        <source>%1: a KRN file needs its password</source>
        <translation>%1: eine KRN-Datei braucht ihr Passwort</translation>
    </message>
    <message>
        <source>%1: a sealed file needs its password</source>
        <translation>%1: eine versiegelte Datei braucht ihr Passwort</translation>
    </message>
    <message>
        <source>%1: a sealed file needs a password</source>
        <translation>%1: eine versiegelte Datei braucht ein Passwort</translation>
    </message>
</context>
</TS>
