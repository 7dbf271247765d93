// The cloud's first page: create a room without an account, open the rooms this browser knows,
// and, in its denied form, say that the link opened is not a control room link.
import { domAnimation, LazyMotion, m } from "framer-motion";
import {
  ArrowRight,
  Cloud,
  KeyRound,
  LoaderCircle,
  MonitorPlay,
  ShieldCheck,
  Smartphone,
  Trash,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useState, type FormEvent } from "react";
import { LogoMark } from "../render/LogoMark";
import { createRoom } from "../sync/page/roomApi";
import { currentRoomId, forgetRoom, listSavedRooms, ROOM_NAME_MAX_CHARS } from "../sync/page/rooms";
import {
  FORGET_QUESTION,
  PRODUCT_WEBSITE,
  controlRoomPath,
  creationError,
  nameForNewRoom,
  roomLabel,
  roomsToShow,
} from "./cloudHome";
import "./cloudHome.css";

const FEATURES: { icon: LucideIcon; title: string; text: string }[] = [
  {
    icon: KeyRound,
    title: "Trois liens, trois droits",
    text: "Régie (tout), télécommande (piloter), sorties (afficher seulement). Chaque lien a sa clé.",
  },
  {
    icon: MonitorPlay,
    title: "Sorties OBS et vMix",
    text: "Collez l'URL de la sortie comme source navigateur, depuis n'importe quel ordinateur connecté.",
  },
  {
    icon: Smartphone,
    title: "Télécommande",
    text: "Un QR Code et le téléphone pilote la projection, même en 4G.",
  },
  {
    icon: ShieldCheck,
    title: "Clés jamais transmises",
    text: "Elles restent dans votre navigateur et peuvent être changées en un clic si un lien circule.",
  },
];

export default function CloudHomePage({ denied = false }: { denied?: boolean }) {
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [rooms, setRooms] = useState(() => roomsToShow(listSavedRooms()));

  useEffect(() => {
    document.title = "TaveluneLive Cloud";
  }, []);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setError("");
    try {
      const room = await createRoom(nameForNewRoom(name));
      window.location.assign(controlRoomPath(room.id, room.keys.control ?? ""));
    } catch (failure) {
      setError(creationError(failure));
      setBusy(false);
    }
  };

  const forget = (id: string) => {
    if (!window.confirm(FORGET_QUESTION)) return;
    forgetRoom(id);
    setRooms(roomsToShow(listSavedRooms()));
  };

  return (
    <div className="cloud-home h-screen overflow-y-auto bg-[#0b0d12] text-[#e8ebf2]">
      <div className="cloud-home-glow" aria-hidden />
      <main className="relative mx-auto flex max-w-[64rem] flex-col gap-10 px-6 py-12">
        <header className="flex items-center gap-3">
          <LogoMark size={40} />
          <div>
            <h1 className="font-display text-xl font-semibold">
              Tavelune
              <span className="bg-gradient-to-r from-[#a28bff] to-[#22d3ee] bg-clip-text text-transparent">
                Live
              </span>{" "}
              Cloud
            </h1>
            <p className="text-xs text-[#7b849a]">La régie de projection, dans le navigateur</p>
          </div>
        </header>

        {denied && (
          <p
            role="alert"
            className="rounded-2xl border border-[#fcbb00]/30 bg-[#fcbb00]/10 p-4 text-sm text-[#fef3c6]"
          >
            Ce lien n&apos;ouvre pas la régie de l&apos;espace {currentRoomId()} : c&apos;est un
            lien de télécommande ou de sortie, ou bien il est incomplet. Demandez le lien de régie à
            la personne qui a créé l&apos;espace.
          </p>
        )}

        <div className="grid grid-cols-1 gap-6 min-[64rem]:grid-cols-[1.1fr_1fr]">
          <LazyMotion features={domAnimation}>
            <m.form
              className="glass flex flex-col gap-4 !rounded-3xl p-7"
              initial={{ opacity: 0, y: 10 }}
              animate={{ opacity: 1, y: 0 }}
              onSubmit={(event) => void submit(event)}
            >
              <h2 className="font-display text-3xl leading-tight font-semibold">
                Créez l&apos;espace de votre église
              </h2>
              <p className="text-sm text-[#a3abbd]">
                Une régie en ligne, des sorties pour OBS et vMix et une télécommande, utilisables
                depuis n&apos;importe où : même culte, plusieurs lieux, stream à distance.
              </p>
              <div>
                <label className="label" htmlFor="cloud-room-name">
                  Nom de l&apos;église ou de l&apos;événement
                </label>
                <input
                  id="cloud-room-name"
                  className="input !text-base"
                  placeholder="Église de la Grâce"
                  maxLength={ROOM_NAME_MAX_CHARS}
                  value={name}
                  onChange={(event) => setName(event.target.value)}
                />
              </div>
              {error && <p className="text-sm text-[#ff3b5c]">{error}</p>}
              <button type="submit" className="btn-primary h-12 !text-base" disabled={busy}>
                {busy ? (
                  <LoaderCircle size={20} className="animate-spin" aria-hidden />
                ) : (
                  <Cloud size={20} aria-hidden />
                )}{" "}
                Créer mon espace
              </button>
              <p className="text-xs text-[#7b849a]">
                Sans compte ni mot de passe : l&apos;espace est protégé par des clés secrètes
                contenues dans vos liens. Gardez le lien de régie pour vous.
              </p>
            </m.form>
          </LazyMotion>

          <ul className="flex flex-col gap-3">
            {FEATURES.map(({ icon: Icon, title, text }) => (
              <li
                key={title}
                className="flex items-start gap-3 rounded-2xl border border-white/[0.06] bg-white/[0.02] p-4"
              >
                <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-[#7c5cff]/15 text-[#7c5cff]">
                  <Icon size={20} aria-hidden />
                </span>
                <span>
                  <span className="block font-medium">{title}</span>
                  <span className="block text-sm text-[#7b849a]">{text}</span>
                </span>
              </li>
            ))}
          </ul>
        </div>

        {rooms.length > 0 && (
          <section>
            <h2 className="mb-3 font-display text-lg font-semibold">
              Vos espaces sur ce navigateur
            </h2>
            <ul className="grid grid-cols-1 gap-2 min-[40rem]:grid-cols-2">
              {rooms.map((room) => (
                <li
                  key={room.id}
                  className="flex items-center gap-3 rounded-2xl border border-white/[0.07] bg-white/[0.03] p-3"
                >
                  <a
                    href={controlRoomPath(room.id, room.keys.control)}
                    className="flex min-w-0 flex-1 items-center gap-3"
                  >
                    <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg bg-[#7c5cff]/15 text-[#7c5cff]">
                      <Cloud size={16} aria-hidden />
                    </span>
                    <span className="min-w-0 flex-1">
                      <span className="block truncate font-medium">{roomLabel(room)}</span>
                      <span className="block font-mono text-xs text-[#7b849a]">{room.id}</span>
                    </span>
                    <ArrowRight size={16} className="shrink-0 text-[#7b849a]" aria-hidden />
                  </a>
                  <button
                    type="button"
                    className="btn-ghost"
                    aria-label={`Oublier ${room.name}`}
                    onClick={() => forget(room.id)}
                  >
                    <Trash size={16} aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
          </section>
        )}

        <footer className="text-xs text-[#7b849a]">
          Version de bureau hors ligne (Windows, macOS, Linux) et apps mobiles :{" "}
          <a href={PRODUCT_WEBSITE} className="underline">
            {PRODUCT_WEBSITE.replace(/^https:\/\//, "")}
          </a>{" "}
          · Les espaces inutilisés pendant 180 jours sont supprimés.
        </footer>
      </main>
    </div>
  );
}
