import { MainLayout } from '../frame';

export default function NotFoundPage() {
  return (
    <MainLayout>
      <div className="not-found">404</div>
    </MainLayout>
  );
}
