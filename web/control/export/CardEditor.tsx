// The verse card editor: a live preview of the card on the left, its choices on the right.
import "@fontsource-variable/fraunces/wght-italic.css";
import { useEffect, useRef, useState } from "react";
import { ImageDown } from "lucide-react";
import { themes } from "../../render/themes";
import type { Slide } from "../../sync/liveState";
import { useControlStore } from "../store/useControlStore";
import { verseCardImage } from "./cardImage";
import { drawVerseCard, type VerseCardOptions } from "./drawVerseCard";
import { downloadFile } from "./downloadFile";
import { verseCardFileName, type CardImageType } from "./exportFiles";
import { verseCardFormat, verseCardFormats, type VerseCardFormatKey } from "./verseCardFormats";

/** Height of the preview box; the card keeps its aspect ratio inside it. */
const PREVIEW_MAX_HEIGHT = "min(62vh, 640px)";

export function CardEditor({ slides }: { slides: Slide[] }) {
  const brand = useControlStore((s) => s.live.brand.name);
  const [index, setIndex] = useState(0);
  const [format, setFormat] = useState<VerseCardFormatKey>("square");
  const [themeId, setThemeId] = useState("aurora");
  const [bilingual, setBilingual] = useState(true);
  const [busy, setBusy] = useState(false);
  const canvas = useRef<HTMLCanvasElement>(null);

  const slide = slides[Math.min(index, slides.length - 1)];
  const { width, height } = verseCardFormat(format);
  const secondary = bilingual ? slide.secondary : undefined;

  useEffect(() => {
    if (!canvas.current) return;
    void drawVerseCard(canvas.current, { format, themeId, primary: slide.text, secondary, brand });
  }, [slide, format, themeId, secondary, brand]);

  const save = (type: CardImageType) => {
    const options: VerseCardOptions = { format, themeId, primary: slide.text, secondary, brand };
    setBusy(true);
    verseCardImage(options, type)
      .then(
        (blob) => blob && downloadFile(blob, verseCardFileName(slide.text.reference, format, type)),
      )
      .catch(() => undefined)
      .finally(() => setBusy(false));
  };

  return (
    <div className="flex flex-col gap-5 lg:flex-row">
      <div className="flex min-w-0 flex-1 items-center justify-center rounded-xl bg-black/30 p-4">
        <canvas
          ref={canvas}
          width={width}
          height={height}
          data-card-preview={format}
          aria-label={`Aperçu de la carte ${slide.text.reference ?? "verset"}`}
          className="h-auto w-auto max-w-full rounded-lg shadow-2xl"
          style={{ maxHeight: PREVIEW_MAX_HEIGHT }}
        />
      </div>
      <div className="flex w-full shrink-0 flex-col gap-4 lg:w-80">
        {slides.length > 1 && (
          <label className="block">
            <span className="label">Verset</span>
            <select
              className="input"
              value={index}
              onChange={(e) => setIndex(Number(e.target.value))}
            >
              {slides.map((s, i) => (
                <option key={s.id} value={i}>
                  {s.text.reference ?? s.label}
                </option>
              ))}
            </select>
          </label>
        )}
        <fieldset>
          <legend className="label">Format</legend>
          <div className="grid gap-1.5">
            {verseCardFormats.map((f) => (
              <button
                key={f.key}
                type="button"
                aria-pressed={format === f.key}
                onClick={() => setFormat(f.key)}
                className={`flex cursor-pointer items-baseline justify-between rounded-lg border px-3 py-2 text-left text-sm transition-colors ${
                  format === f.key
                    ? "border-accent bg-accent/15 text-white"
                    : "border-white/10 text-[#c9cfdb] hover:bg-white/5"
                }`}
              >
                <span className="font-medium">{f.label}</span>
                <span className="text-xs text-[#7b849a]">{f.hint}</span>
              </button>
            ))}
          </div>
        </fieldset>
        <fieldset>
          <legend className="label">Ambiance</legend>
          <div className="flex flex-wrap gap-2">
            {themes.map((t) => (
              <button
                key={t.id}
                type="button"
                title={t.name}
                aria-label={t.name}
                aria-pressed={themeId === t.id}
                onClick={() => setThemeId(t.id)}
                className={`size-9 cursor-pointer rounded-full border-2 transition-transform hover:scale-110 ${
                  themeId === t.id ? "border-white" : "border-transparent"
                }`}
                style={{
                  background: `radial-gradient(circle at 30% 30%, ${t.blobs[0]}, transparent 70%), radial-gradient(circle at 75% 75%, ${t.blobs[1]}, transparent 70%), ${t.base}`,
                }}
              />
            ))}
          </div>
        </fieldset>
        {slide.secondary && (
          <label className="flex cursor-pointer items-center gap-2 text-sm text-[#c9cfdb]">
            <input
              type="checkbox"
              checked={bilingual}
              onChange={(e) => setBilingual(e.target.checked)}
              className="size-4 accent-[#7c5cff]"
            />
            Bilingue ({slide.text.version} + {slide.secondary.version})
          </label>
        )}
        <div className="flex gap-2">
          <button
            type="button"
            className="btn-primary flex-1"
            disabled={busy}
            onClick={() => save("png")}
          >
            <ImageDown size={16} aria-hidden />
            PNG
          </button>
          <button
            type="button"
            className="btn-soft flex-1"
            disabled={busy}
            onClick={() => save("jpeg")}
          >
            <ImageDown size={16} aria-hidden />
            JPG
          </button>
        </div>
        <p className="text-xs text-[#7b849a]">
          {width} × {height} px · généré sur cet ordinateur, hors ligne.
        </p>
      </div>
    </div>
  );
}
