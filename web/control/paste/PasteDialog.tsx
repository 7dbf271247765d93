// Where songs and texts enter the library: pasted text, its slides previewed live as they are
// detected, saved as a song. With a target item it edits that song's lyrics instead.
import { Wand2 } from "lucide-react";
import { memo, useMemo, useState } from "react";
import { BackgroundView } from "../../render/BackgroundView";
import { SlideView } from "../../render/SlideView";
import { StagePreview } from "../../render/StagePreview";
import { sectionColors, sectionLabels, type Background, type Slide } from "../../sync/liveState";
import { DialogFrame } from "../ui/DialogFrame";
import { alternatesLanguages, itemToLyricsText } from "../library/itemToLyricsText";
import { useControlStore } from "../store/useControlStore";
import { tint } from "../ui/kindStyles";
import { useSingleRun } from "../ui/useSingleRun";
import {
  createdItem,
  createdToast,
  DEFAULT_LINES_PER_SLIDE,
  EDITED_TOAST,
  editedItem,
  LINES_PER_SLIDE_CHOICES,
  parseSummary,
  previewSlide,
  resultTitle,
  savedSlides,
  sectionChips,
  type PasteMode,
} from "./pasteResult";
import { keepsSecondLanguage, withKeptSecondLanguage } from "./keptSecondLanguage";
import {
  parsePasteLanguages,
  pasteLanguageForms,
  pasteLanguageLabels,
  type PasteLanguageForm,
} from "./pasteLanguages";

const PREVIEW_BACKGROUND: Background = { type: "preset", id: "aurora" };
const TEXT_PLACEHOLDER = [
  "Collez ici…",
  "",
  "Couplet 1",
  "Première ligne",
  "Deuxième ligne",
  "",
  "Refrain",
  "…",
  "",
  "Les étiquettes sont facultatives : un bloc qui revient est reconnu comme refrain.",
].join("\n");

const KEPT_SECOND_LANGUAGE_NOTE =
  "Ce texte ne porte que la première langue : la deuxième langue du chant est gardée telle quelle, section par section (voir l’aperçu). Elle se modifie avec le bouton « Modifier » du chant.";

const PreviewCard = memo(
  function PreviewCard({ slide, index }: { slide: Slide; index: number }) {
    return (
      <figure className="m-0" data-preview-slide={index}>
        <StagePreview>
          <BackgroundView bg={PREVIEW_BACKGROUND} still />
          <SlideView slide={slide} now={0} programAt={0} />
        </StagePreview>
        <figcaption
          className="mt-1 truncate text-[11px] font-medium"
          style={{ color: sectionColors[slide.section] }}
        >
          {index + 1}. {slide.label || sectionLabels[slide.section]}
        </figcaption>
        {slide.text.chords?.length ? (
          // Chords are for the stage display: listed here, never drawn on the slide.
          <p
            data-preview-chords=""
            className="m-0 truncate text-[11px] font-semibold text-amber-200"
          >
            {slide.text.chords.map((c) => c.chord).join(" ")}
          </p>
        ) : null}
      </figure>
    );
  },
  // A keystroke re-parses everything; only slides whose content changed are drawn again.
  (a, b) =>
    a.index === b.index &&
    a.slide.kind === b.slide.kind &&
    a.slide.section === b.slide.section &&
    a.slide.label === b.slide.label &&
    a.slide.text.lines.join("\n") === b.slide.text.lines.join("\n") &&
    a.slide.secondary?.lines.join("\n") === b.slide.secondary?.lines.join("\n") &&
    JSON.stringify(a.slide.text.chords) === JSON.stringify(b.slide.text.chords),
);

export default function PasteDialog() {
  const target = useControlStore((s) => s.exportTarget);
  const edited = useControlStore((s) =>
    target && "itemId" in target ? s.items[target.itemId] : undefined,
  );
  const { saveItem, notify, open } = useControlStore.getState();

  const [title, setTitle] = useState("");
  const [text, setText] = useState(() => (edited ? itemToLyricsText(edited) : ""));
  const [maxLines, setMaxLines] = useState(DEFAULT_LINES_PER_SLIDE);
  const [mode, setMode] = useState<PasteMode>("auto");
  // A bilingual song opens with its lines in turn, so saving it keeps its second language.
  const [languages, setLanguages] = useState<PasteLanguageForm>(() =>
    edited && alternatesLanguages(edited) ? "alternating" : "single",
  );
  const [saving, setSaving] = useState(false);
  const once = useSingleRun();

  // A bilingual song the text cannot carry line by line keeps its second language aside.
  const kept = edited && languages === "single" && keepsSecondLanguage(edited) ? edited : undefined;
  const parse = useMemo(() => {
    const read = parsePasteLanguages(text, maxLines, mode, languages);
    return kept ? { ...read, slides: withKeptSecondLanguage(read.slides, kept) } : read;
  }, [text, maxLines, mode, languages, kept]);
  const previews = useMemo(
    () => parse.slides.map((s, i) => previewSlide(s, i, parse.mode)),
    [parse],
  );
  const chips = sectionChips(parse.slides);
  const hasSlides = parse.slides.length > 0;

  const save = async () => {
    const name = resultTitle(title, parse, edited?.title);
    const slides = savedSlides(parse);
    const now = Date.now();
    setSaving(true);
    const ok = edited
      ? await saveItem(editedItem(edited, name, slides, now))
      : await saveItem(createdItem(name, slides, now), true);
    setSaving(false);
    // A failed write keeps the dialog and its text.
    if (!ok) return;
    notify(edited ? EDITED_TOAST : createdToast(name, slides.length));
    open(null);
  };

  return (
    <DialogFrame
      title={edited ? "Modifier les paroles" : "Smart Auto-Split & Paste"}
      subtitle="Collez un chant, un discours ou un texte brut : couplets, refrains et diapositives sont détectés tout seuls."
      icon={Wand2}
      wide
      footer={
        <>
          <button type="button" className="btn-ghost" onClick={() => open(null)}>
            Annuler
          </button>
          <button
            type="button"
            className="btn-primary"
            disabled={!hasSlides || saving}
            onClick={once(save)}
          >
            {edited ? "Mettre à jour" : "Créer les diapositives"}
          </button>
        </>
      }
    >
      <div className="grid min-h-0 gap-5 md:grid-cols-[minmax(0,1fr)_minmax(0,1fr)]">
        <div className="flex min-w-0 flex-col gap-3">
          <input
            aria-label="Titre"
            value={title}
            onChange={(e) => setTitle(e.target.value)}
            placeholder={parse.title || "Titre (détecté automatiquement)"}
            className="input"
          />
          <textarea
            aria-label="Texte à découper"
            autoFocus
            value={text}
            onChange={(e) => setText(e.target.value)}
            placeholder={TEXT_PLACEHOLDER}
            spellCheck={false}
            className="input h-[42vh] min-h-52 resize-none font-mono text-[13px] leading-relaxed"
          />
          <div className="flex flex-wrap gap-3">
            <label className="flex items-center gap-2 text-sm text-[#c9cfdb]">
              Lignes max / diapo
              <select
                value={maxLines}
                onChange={(e) => setMaxLines(Number(e.target.value))}
                className="input w-auto py-1"
              >
                {LINES_PER_SLIDE_CHOICES.map((n) => (
                  <option key={n} value={n}>
                    {n}
                  </option>
                ))}
              </select>
            </label>
            <label className="flex items-center gap-2 text-sm text-[#c9cfdb]">
              <span className="sr-only">Mode</span>
              <select
                aria-label="Mode"
                value={mode}
                onChange={(e) => setMode(e.target.value as PasteMode)}
                className="input w-auto py-1"
              >
                <option value="auto">Détection auto</option>
                <option value="song">Chant</option>
                <option value="prose">Texte / discours</option>
              </select>
            </label>
            <label className="flex items-center gap-2 text-sm text-[#c9cfdb]">
              <span className="sr-only">Langues</span>
              <select
                aria-label="Langues"
                value={languages}
                onChange={(e) => setLanguages(e.target.value as PasteLanguageForm)}
                className="input w-auto py-1"
              >
                {pasteLanguageForms.map((form) => (
                  <option key={form} value={form}>
                    {pasteLanguageLabels[form]}
                  </option>
                ))}
              </select>
            </label>
          </div>
          {kept && (
            <p data-kept-second-language="" className="m-0 text-xs text-[#9aa3b5]">
              {KEPT_SECOND_LANGUAGE_NOTE}
            </p>
          )}
        </div>
        <div className="flex min-w-0 flex-col gap-3">
          <p data-paste-summary="" className="text-sm font-semibold text-white">
            {parseSummary(parse)}
          </p>
          {chips.length > 0 && (
            <ul className="m-0 flex list-none flex-wrap gap-1.5 p-0">
              {chips.map((section) => (
                <li
                  key={section}
                  className="rounded-full px-2 py-0.5 text-[11px] font-semibold"
                  style={{
                    color: sectionColors[section],
                    background: tint(sectionColors[section], 16),
                  }}
                >
                  {sectionLabels[section]}
                </li>
              ))}
            </ul>
          )}
          {hasSlides ? (
            <div className="grid max-h-[48vh] grid-cols-2 gap-3 overflow-y-auto pr-1">
              {previews.map((slide, i) => (
                <PreviewCard key={i} slide={slide} index={i} />
              ))}
            </div>
          ) : (
            <p className="grid flex-1 place-items-center rounded-xl border border-dashed border-white/10 p-6 text-center text-sm text-[#7b849a]">
              L'aperçu apparaît ici pendant que vous collez.
            </p>
          )}
        </div>
      </div>
    </DialogFrame>
  );
}
