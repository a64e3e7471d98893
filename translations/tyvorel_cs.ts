<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>CheckReport</name>
    <message>
        <source>UTF-8 with a byte-order mark</source>
        <translation>UTF-8 se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-16 little-endian with a byte-order mark</source>
        <translation>UTF-16 little-endian se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-16 big-endian with a byte-order mark</source>
        <translation>UTF-16 big-endian se značkou BOM</translation>
    </message>
    <message>
        <source>UTF-8 without a byte-order mark</source>
        <translation>UTF-8 bez značky BOM</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>řádek %1</translation>
    </message>
    <message>
        <source>only %1 lines; the answer key needs %2, one command for each pair</source>
        <translation>jen %1 řádků; klíč odpovědí jich potřebuje %2, pro každou dvojici jeden příkaz</translation>
    </message>
    <message>
        <source>blank, yet the answer key takes it for the command of &quot;%1&quot;</source>
        <translation>prázdný, a přece jej klíč odpovědí bere za příkaz pro „%1“</translation>
    </message>
    <message>
        <source>the same command as line %1, so two pairs would have one answer</source>
        <translation>stejný příkaz jako na řádku %1, dvě dvojice by tak měly jednu odpověď</translation>
    </message>
    <message>
        <source>the same command as line %1 but for letter case; the answer boxes do not tell letter case apart, so typing it selects line %1 and the answer is graded wrong</source>
        <translation>stejný příkaz jako na řádku %1, liší se jen velikostí písmen; pole odpovědi velikost písmen nerozlišují, napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>line %1 begins with this command, and typing completes to the first line that begins with the letters typed, so typing it selects line %1 and the answer is graded wrong (unless the student deletes the completed rest)</source>
        <translation>řádek %1 začíná tímto příkazem a psaní doplňuje text na první řádek, který začíná napsanými písmeny; napsaný příkaz proto vybere řádek %1 a odpověď bude hodnocena jako chybná (pokud student doplněný zbytek nesmaže)</translation>
    </message>
    <message>
        <source>blanks before the command; a student who types the command as it reads does not select this line, and the answer is graded wrong</source>
        <translation>mezery před příkazem; student, který příkaz napíše, jak se čte, tento řádek nevybere a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>blanks after the command; </source>
        <translation>mezery za příkazem; </translation>
    </message>
    <message>
        <source>remove them</source>
        <translation>mezery odstraňte</translation>
    </message>
    <message>
        <source>; a student who types the command does not select this line, and the answer is graded wrong</source>
        <translation>; student, který příkaz napíše, tento řádek nevybere a odpověď bude hodnocena jako chybná</translation>
    </message>
    <message>
        <source>remove it</source>
        <translation>znak odstraňte</translation>
    </message>
    <message>
        <source>a NUL character; the drill ignores it and everything after it</source>
        <translation>znak NUL; program jej i vše za ním vynechá</translation>
    </message>
    <message>
        <source>bytes not valid in %1, shown as &quot;�&quot;</source>
        <translation>bajty neplatné v %1 se zobrazí jako „�“</translation>
    </message>
    <message>
        <source>no byte-order mark and not valid UTF-8, so read as %1; this is the first line with letters beyond ASCII, check that they read right: &quot;%2&quot;</source>
        <translation>bez značky BOM a ne v platném UTF-8, proto čten jako %1; toto je první řádek s písmeny mimo ASCII, zkontrolujte, že se čtou správně: „%2“</translation>
    </message>
    <message>
        <source>after the command at position %1</source>
        <translation>za příkazem na pozici %1</translation>
    </message>
    <message>
        <source>at position %1</source>
        <translation>na pozici %1</translation>
    </message>
    <message>
        <source>an invisible or special character, %1, %2 (a zero-width, format or control character, or a space other than the space bar&apos;s)</source>
        <translation>neviditelný nebo zvláštní znak %1 %2 (znak nulové šířky, formátovací či řídicí znak nebo jiná mezera než z mezerníku)</translation>
    </message>
    <message>
        <source>typing the command selects this line only because the answer box completes it to the whole line; </source>
        <translation>napsaný příkaz tento řádek vybere jen proto, že jej pole odpovědi doplní na celý řádek; </translation>
    </message>
    <message>
        <source>Checking the drill&apos;s files in %1</source>
        <translation>Kontrola souborů programu ve složce %1</translation>
    </message>
    <message>
        <source>  cannot be read, see below
</source>
        <translation>  nelze přečíst, viz níže
</translation>
    </message>
    <message>
        <source>  encoding: %1; lines: %2
</source>
        <translation>  kódování: %1; řádků: %2
</translation>
    </message>
    <message>
        <source>  answer key, as the drill uses it:
</source>
        <translation>  klíč odpovědí, jak jej program použije:
</translation>
    </message>
    <message>
        <source>(missing)</source>
        <translation>(chybí)</translation>
    </message>
    <message>
        <source>(blank)</source>
        <translation>(prázdný)</translation>
    </message>
    <message>
        <source>  offered beyond line %1:</source>
        <translation>  nabízeno navíc za řádkem %1:</translation>
    </message>
    <message>
        <source> none</source>
        <translation> nic</translation>
    </message>
    <message>
        <source>No problems found.
</source>
        <translation>Žádné problémy nenalezeny.
</translation>
    </message>
    <message>
        <source>Problems found: %1
</source>
        <translation>Nalezené problémy: %1
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>the commands offered in every answer box, one per line</source>
        <translation>příkazy nabízené v každém poli odpovědi, jeden na řádek</translation>
    </message>
    <message>
        <source>the help text shown when no check report is shown</source>
        <translation>nápověda, zobrazená, není-li zobrazen výsledek kontroly</translation>
    </message>
    <message>
        <source>the instructions for the student</source>
        <translation>pokyny pro studenta</translation>
    </message>
    <message>
        <source>Usage: tyvorel [--help | --version | --check [FOLDER]]

A drill in converting values between data types, its window in Czech: each of
22 rows names a type to convert from and one to convert to, and the student
picks the command that performs the conversion. The check grades the test.

The drill reads three text files from its current directory:
%1%2
Options:
  --help            print this text and exit
  --version         print the version and exit
  --check [FOLDER]  vet the three files in FOLDER (by default in the folder the
                    drill would run in) without a window: print the answer key
                    and every problem with its file and line, and exit with a
                    non-zero status when there is any
Any other argument is ignored.
</source>
        <translation>Použití: tyvorel [--help | --version | --check [SLOŽKA]]

Procvičování převodů hodnot mezi datovými typy: každý z 22 řádků okna uvádí
typ, z něhož se převádí, a typ, na který se převádí, a student vybere příkaz,
který převod provede. Kontrola test oznámkuje.

Program čte tři textové soubory ze své aktuální složky:
%1%2
Volby:
  --help            vypíše tento text a skončí
  --version         vypíše verzi a skončí
  --check [SLOŽKA]  bez okna prověří tři soubory ve SLOŽCE (jinak ve složce,
                    v níž by program běžel), vypíše klíč odpovědí a každý
                    problém se souborem a řádkem; při problému skončí
                    s nenulovým kódem
Ostatní argumenty se ignorují.
</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;: %2
</source>
        <translation>Složku „%1“ nelze otevřít: %2
</translation>
    </message>
</context>
<context>
    <name>ProgramFailure</name>
    <message>
        <source>out of memory</source>
        <translation>nedostatek paměti</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>neznámá chyba</translation>
    </message>
    <message>
        <source>checking the files (--check) failed</source>
        <translation>kontrola souborů (--check) selhala</translation>
    </message>
    <message>
        <source>printing the help or the version failed</source>
        <translation>výpis nápovědy či verze selhal</translation>
    </message>
    <message>
        <source>the drill&apos;s window failed</source>
        <translation>okno programu selhalo</translation>
    </message>
</context>
<context>
    <name>ProgramSystem</name>
    <message>
        <source>Typed as a command, tyvorel starts the drill in the folder where they were
installed when the current directory holds none of them. The manual page
tyvorel(1) tells their encodings and where the package keeps them.
</source>
        <translation>Spuštěn jako příkaz, běží tyvorel ve složce, kam byly nainstalovány, pokud
aktuální složka žádný z nich neobsahuje. Jejich kódování a místo, kde je
balíček uchovává, popisuje manuálová stránka tyvorel(1).
</translation>
    </message>
    <message>
        <source>The Start-menu shortcut starts tyvorel in the folder where the installer put
them (usually C:\ProgramData\tyvorel). They may be in UTF-8 or UTF-16 with a
byte-order mark, in UTF-8 without one, or in the system&apos;s ANSI code page
(Windows-1250 on a Czech system).
</source>
        <translation>Zástupce v nabídce Start spouští tyvorel ve složce, kam je uložil instalátor
(obvykle C:\ProgramData\tyvorel). Soubory mohou být v UTF-8 nebo UTF-16 se
značkou BOM, v UTF-8 bez ní nebo v kódové stránce ANSI systému (v českých
Windows je to Windows-1250).
</translation>
    </message>
</context>
<context>
    <name>StartupMessages</name>
    <message>
        <source>neither %1 nor %2 answers</source>
        <translation>neodpovídá displej %1 ani %2</translation>
    </message>
    <message>
        <source>the display %1 does not answer</source>
        <translation>displej %1 neodpovídá</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY is empty)</source>
        <translation>není nastaven displej (proměnná DISPLAY)</translation>
    </message>
    <message>
        <source>tyvorel: cannot open the window: %1. Start the drill on a desktop, or without one on a virtual display: xvfb-run tyvorel
</source>
        <translation>tyvorel: okno nelze otevřít, %1. Spusťte program v grafickém prostředí nebo bez něj na virtuálním displeji: xvfb-run tyvorel
</translation>
    </message>
</context>
</TS>
