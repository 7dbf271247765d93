// "Importer des chants": a file chooser for several song files at once, from any program.
import { FileUp } from "lucide-react";
import { useRef } from "react";
import { useControlStore } from "../library/useControlStore";
import { fileSource } from "./droppedFiles";

export function ImportSongsButton() {
  const input = useRef<HTMLInputElement>(null);
  const reading = useControlStore((s) => s.songImport?.phase === "reading");
  const importSongFiles = useControlStore((s) => s.importSongFiles);
  return (
    <>
      <button
        type="button"
        className="btn-soft px-1.5 py-1 text-xs whitespace-nowrap"
        disabled={reading}
        title="OpenLyrics, OpenSong, ChordPro, SongSelect, VideoPsalm ou texte ; ou déposez les fichiers sur la liste"
        onClick={() => input.current?.click()}
      >
        <FileUp size={14} aria-hidden />
        Importer des chants
      </button>
      {/* No "accept": OpenSong files have no extension, and the content decides anyway. */}
      <input
        ref={input}
        type="file"
        multiple
        hidden
        data-song-import-input=""
        onChange={(event) => {
          const files = [...(event.currentTarget.files ?? [])].map((f) => fileSource(f));
          event.currentTarget.value = "";
          if (files.length) void importSongFiles(files);
        }}
      />
    </>
  );
}
