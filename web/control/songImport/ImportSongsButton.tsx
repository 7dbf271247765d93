// "Importer des chants": a file chooser for several song files at once, from any program, and
// a folder chooser for a whole library (a program's song folder, or its database folder).
import { FileUp, FolderUp } from "lucide-react";
import { useEffect, useRef, type RefObject } from "react";
import { useControlStore } from "../store/useControlStore";
import { takeLibraryFiles } from "./libraryFiles";
import { chosenSongFiles } from "./songFileSources";

const FORMATS =
  "OpenLyrics, OpenSong, ChordPro, SongSelect, ProPresenter, EasyWorship, OpenLP, SongBeamer, PowerPraise… ou texte ; un PDF donne une diapositive par page";

function ChooserInput({
  input,
  folder,
}: {
  input: RefObject<HTMLInputElement | null>;
  folder?: boolean;
}) {
  const importSongFiles = useControlStore((s) => s.importSongFiles);
  const importPdf = useControlStore((s) => s.importPdf);
  // React does not pass "webkitdirectory" through as a boolean attribute: set on the element.
  useEffect(() => {
    if (folder) input.current?.setAttribute("webkitdirectory", "");
  }, [folder, input]);
  return (
    // No "accept": OpenSong files have no extension, and the content decides anyway.
    <input
      ref={input}
      type="file"
      multiple
      hidden
      {...(folder ? { "data-song-folder-input": "" } : { "data-song-import-input": "" })}
      onChange={(event) => {
        const chosen = chosenSongFiles(event.currentTarget.files ?? []);
        event.currentTarget.value = "";
        void takeLibraryFiles(chosen, { importSongFiles, importPdf });
      }}
    />
  );
}

export function ImportSongsButton() {
  const files = useRef<HTMLInputElement>(null);
  const folder = useRef<HTMLInputElement>(null);
  const reading = useControlStore((s) => s.songImport?.phase === "reading");
  return (
    <>
      <button
        type="button"
        className="btn-soft px-1.5 py-1 text-xs whitespace-nowrap"
        disabled={reading}
        aria-label="Importer des chants"
        title={`${FORMATS} ; ou déposez les fichiers sur la liste`}
        onClick={() => files.current?.click()}
      >
        <FileUp size={14} aria-hidden />
        {/* The full name is the button's label; beside the folder button only a word fits. */}
        Importer
      </button>
      <button
        type="button"
        className="btn-soft px-1.5 py-1 text-xs"
        disabled={reading}
        aria-label="Importer un dossier de chants"
        title="Importer un dossier de chants : toute une bibliothèque, ou le dossier d'une base (EasyWorship…)"
        onClick={() => folder.current?.click()}
      >
        <FolderUp size={14} aria-hidden />
      </button>
      <ChooserInput input={files} />
      <ChooserInput input={folder} folder />
    </>
  );
}
