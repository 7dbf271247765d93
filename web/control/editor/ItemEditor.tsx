export function ItemEditor() {
  return <div className="glass h-full" />;
}
